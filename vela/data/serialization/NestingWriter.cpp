#include "vela/data/serialization/NestingWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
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
    grow(os ? 1024 : 64);
}

NestingWriter::~NestingWriter() {
    // Text written before an error stays written; a stream that throws
    // here must not replace the error being reported.
    try {
        if (used_ != 0) finish();
    } catch (...) {
    }
}

void NestingWriter::drain() {
    if (os_ == nullptr || used_ == 0) return;
    os_->write(run_.get(), static_cast<std::streamsize>(used_));
    drained_ += used_;
    used_ = 0;
}

void NestingWriter::grow(std::size_t more) {
    if (more > static_cast<std::size_t>(-1) / 2 - used_) throw std::bad_alloc();
    std::size_t room = room_ == 0 ? 64 : room_;
    while (room - used_ < more) room *= 2;
    if (room == room_) return;
    std::unique_ptr<char[]> bigger(new char[room]);
    if (used_ != 0) std::memcpy(bigger.get(), run_.get(), used_);
    run_ = std::move(bigger);
    room_ = room;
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

// Texts are escaped a piece at a time, each into room for the longest form
// it can take (an escape is at most six bytes, "\\u00XX"), so that a long
// text needs no room six times its length.
constexpr std::size_t EscapedPiece = 1024;
constexpr std::size_t LongestEscape = 6;

void NestingWriter::putEscaped(const char* text, std::size_t length) {
    const unsigned char* const lengths = escapes_.length;
    const char* p = text;
    const char* const end = text + length;
    while (p != end) {
        const char* const stop = static_cast<std::size_t>(end - p) > EscapedPiece ? p + EscapedPiece : end;
        const std::size_t most = static_cast<std::size_t>(stop - p) * LongestEscape;
        if (room_ - used_ < most) grow(most);
        char* out = run_.get() + used_;
        for (; p != stop; ++p) {
            const unsigned char byte = static_cast<unsigned char>(*p);
            if (lengths[byte] == 0) {
                *out++ = *p;
                continue;
            }
            std::memcpy(out, escapes_.text[byte], lengths[byte]);
            out += lengths[byte];
        }
        used_ = static_cast<std::size_t>(out - run_.get());
        if (used_ >= RunSize) drain();
    }
}

void NestingWriter::putEscapedUtf8(const char* text, std::size_t length) {
    static const char hex[] = "0123456789abcdef";
    const unsigned char* const lengths = escapes_.length;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = p + length;
    while (p != end) {
        const unsigned char* const stop = static_cast<std::size_t>(end - p) > EscapedPiece ? p + EscapedPiece : end;
        // A form that starts before `stop` ends at most three bytes past it.
        const std::size_t most = static_cast<std::size_t>(stop - p) * LongestEscape + 3;
        if (room_ - used_ < most) grow(most);
        char* out = run_.get() + used_;
        while (p < stop) {
            const unsigned char byte = *p;
            if (byte < 0x80) {
                if (lengths[byte] == 0) {
                    *out++ = static_cast<char>(byte);
                } else {
                    std::memcpy(out, escapes_.text[byte], lengths[byte]);
                    out += lengths[byte];
                }
                ++p;
                continue;
            }
            if (const std::size_t form = utf8FormLength(p, end)) {
                std::memcpy(out, p, form);
                out += form;
                p += form;
                continue;
            }
            const char escaped[LongestEscape] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
            std::memcpy(out, escaped, sizeof escaped);
            out += sizeof escaped;
            ++p;
        }
        used_ = static_cast<std::size_t>(out - run_.get());
        if (used_ >= RunSize) drain();
    }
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
