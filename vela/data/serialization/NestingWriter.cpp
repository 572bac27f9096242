#include "vela/data/serialization/NestingWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>

#include "vela/data/DataError.h"
#include "vela/data/serialization/Utf8Form.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

const char* kindName(NestingWriter::Kind kind) {
    switch (kind) {
        case NestingWriter::Kind::Object: return "Object";
        case NestingWriter::Kind::Array: return "Array";
        default: return "Error";
    }
}

// The length of the well-formed UTF-8 form that starts at `p`, whose first
// byte is 0x80 or more; 0 when there is none (a continuation byte, an
// overlong form, a surrogate, a code point beyond U+10FFFF, a form cut short).
std::size_t utf8FormLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return length;
}

}  // namespace

NestingWriter::NestingWriter(std::ostream* os, const EscapeTable& escapes, FormattingOptions options)
    : os_(os),
      escapes_(escapes),
      options_(options),
      newline_(os ? os->widen('\n') : '\n'),
      indentUnit_(options.spaces() ? std::string(options.indentWidth(), ' ') : std::string(1, '\t')) {
    // Grows up to a run as a long text needs it; a short one allocates little.
    run_.reserve(os ? 1024 : 64);
}

NestingWriter::~NestingWriter() {
    // Text written before an error stays written; a stream that throws
    // here must not replace the error being reported.
    try {
        if (!run_.empty()) finish();
    } catch (...) {
    }
}

void NestingWriter::drain() {
    if (os_ == nullptr || run_.empty()) return;
    os_->write(run_.data(), static_cast<std::streamsize>(run_.size()));
    drained_ += run_.size();
    run_.clear();
}

void NestingWriter::finish() {
    if (os_ == nullptr) return;
    drain();
    os_->flush();
}

void NestingWriter::newline() { put(newline_); }

void NestingWriter::indent(std::size_t depth) {
    const std::size_t length = depth * indentUnit_.size();
    while (indentation_.size() < length) indentation_ += indentUnit_;
    put(indentation_.data(), length);
}

void NestingWriter::nextElement() {
    if (!frames_.empty()) {
        Frame& top = frames_.back();
        if (top.members++ != 0) put(',');
    }
    writeNewlineAndIndent();
}

void NestingWriter::writeNewlineAndIndent() {
    if (!options_.lineBreaks()) return;
    newline();
    indent(frames_.size());
}

void NestingWriter::push(Kind kind) { frames_.push_back(Frame{kind, 0}); }

std::size_t NestingWriter::pop(Kind expected) {
    if (frames_.empty()) report(DataError::JsonInvalidContext, kindName(expected), "<<empty>>");
    const Frame top = frames_.back();
    if (expected != Kind::Block && top.kind != expected)
        report(DataError::JsonInvalidContext, kindName(expected), kindName(top.kind));
    frames_.pop_back();
    return top.members;
}

void NestingWriter::put(const char* text) { put(text, std::strlen(text)); }

void NestingWriter::putEscaped(const char* text, std::size_t length) {
    const char* run = text;
    const char* const end = text + length;
    for (const char* p = text; p != end; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (!escapes_.needsEscape(byte)) continue;
        run_.append(run, static_cast<std::size_t>(p - run));
        run_.append(escapes_.text[byte], escapes_.length[byte]);
        run = p + 1;
    }
    run_.append(run, static_cast<std::size_t>(end - run));
    if (run_.size() >= RunSize) drain();
}

void NestingWriter::putEscapedUtf8(const char* text, std::size_t length) {
    static const char hex[] = "0123456789abcdef";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = p + length;
    const unsigned char* run = p;
    while (p != end) {
        const unsigned char byte = *p;
        if (byte < 0x80) {
            if (escapes_.needsEscape(byte)) {
                run_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
                run_.append(escapes_.text[byte], escapes_.length[byte]);
                run = p + 1;
            }
            ++p;
            continue;
        }
        if (const std::size_t form = utf8FormLength(p, end)) {
            p += form;
            continue;
        }
        run_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        const char escaped[6] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
        run_.append(escaped, sizeof escaped);
        run = ++p;
    }
    run_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(end - run));
    if (run_.size() >= RunSize) drain();
}

void NestingWriter::putEscapedUnit(char16_t unit) {
    char bytes[4];
    putEscaped(bytes, utf8FormOfUnit(unit, bytes));
}

void NestingWriter::putEscapedCodePoint(char32_t c) {
    char bytes[4];
    putEscaped(bytes, utf8FormOfCodePoint(c, bytes));
}

void NestingWriter::putQuoted(const char* text, char delimiter) {
    if (text == nullptr) {
        put("null", 4);
        return;
    }
    putQuoted(text, std::strlen(text), delimiter);
}

void NestingWriter::putQuoted(const char* text, std::size_t length, char delimiter) {
    // Every character of the text is kept: a text that begins or ends with a
    // quotation mark has it escaped like any other, so what is written reads
    // back as the text itself. (Map keys, whose JSON texts carry quotes of
    // their own, are written by the serializers without coming here.)
    put(delimiter);
    putEscaped(text, length);
    put(delimiter);
}

void NestingWriter::putNumber(long long value) {
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    put(digits, static_cast<std::size_t>(result.ptr - digits));
}

void NestingWriter::putNumber(unsigned long long value) {
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    put(digits, static_cast<std::size_t>(result.ptr - digits));
}

void NestingWriter::putNumber(double value) {
    if (!std::isfinite(value)) {
        put("null", 4);
        return;
    }
    char digits[32];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    put(digits, static_cast<std::size_t>(result.ptr - digits));
}

void NestingWriter::putNumber(float value) {
    if (!std::isfinite(value)) {
        put("null", 4);
        return;
    }
    char digits[32];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    put(digits, static_cast<std::size_t>(result.ptr - digits));
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
