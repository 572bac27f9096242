/*
 * Reads single items straight from the archive's attached stream and holds the checks made on
 * them. Boost and these functions share one stream position, so each function must leave it where
 * the next read expects it. An item that cannot be read raises Boost's stream error; a readable
 * value that is not allowed is reported as a library error.
 */
#include "vela/data/serialization/ArchiveItems.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <istream>

#include <boost/archive/archive_exception.hpp>

#include "vela/data/DataError.h"
#include "vela/data/serialization/ArchiveContext.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {
// Texts are read in pieces of this size, so that the memory a text takes
// grows only with the characters actually present.
constexpr std::size_t TextPiece = 64 * 1024;
// Longer than any number the writer writes ("-2.22507385850720138e-308").
constexpr std::size_t LongestNumber = 64;
}  // namespace

void raiseStreamError() {
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
}

std::string readText(boost::archive::text_iarchive& archive) {
    std::size_t length = 0;
    archive >> length;
    std::istream& in = inputStream(archive);
    // The length and the text are separated by one character.
    if (in.get() == std::istream::traits_type::eof()) {
        if (length != 0) raiseStreamError();
        // An empty text may be the last item, with not even the separator after its length. The
        // flags of the failed get are cleared so that later reads and seeks still work.
        in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
        return std::string();
    }
    std::string text;
    while (text.size() < length) {
        // A length of 200000 takes three pieces of 65536 and one of 3392. When the stream ends
        // early, the text has grown by no more than one piece beyond what was there.
        std::size_t piece = std::min(TextPiece, length - text.size());
        std::size_t start = text.size();
        text.resize(start + piece);
        in.read(&text[start], static_cast<std::streamsize>(piece));
        if (static_cast<std::size_t>(in.gcount()) != piece) raiseStreamError();
    }
    return text;
}

double readDouble(boost::archive::text_iarchive& archive) {
    std::istream& in = inputStream(archive);
    in >> std::ws;
    char token[LongestNumber + 1];
    std::size_t size = 0;
    // The loop may take one character more than LongestNumber; a size of 65 is how the test below
    // notices a token that is too long.
    while (size <= LongestNumber) {
        int next = in.peek();
        if (next == std::istream::traits_type::eof() || std::isspace(static_cast<unsigned char>(next))) break;
        token[size++] = static_cast<char>(in.get());
    }
    // The end of the stream after the last item is not an error here.
    in.clear(in.rdstate() & ~std::ios::eofbit);
    if (size == 0 || size > LongestNumber) raiseStreamError();
    double value = 0;
    const char* end = token + size;
    // from_chars also accepts "nan" and "inf" and does not depend on the locale. It must stop
    // exactly at the end, so "1.5x" is refused.
    std::from_chars_result parsed = std::from_chars(token, end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end) raiseStreamError();
    return value;
}

void checkClassIdentifier(boost::archive::text_iarchive& archive) {
    std::istream& in = inputStream(archive);
    std::istream::pos_type start = in.tellg();
    // A stream that cannot tell its position could not be put back afterwards, so it is refused
    // before anything is taken.
    if (start == std::istream::pos_type(-1)) raiseStreamError();
    in >> std::ws;
    char token[3] = {0, 0, 0};
    std::size_t size = 0;
    // Three characters are enough to tell "0" from "00" and "-1" from "-12".
    while (size < 3) {
        int next = in.peek();
        if (next == std::istream::traits_type::eof() || std::isspace(static_cast<unsigned char>(next))) break;
        token[size++] = static_cast<char>(in.get());
    }
    bool accepted = (size == 1 && token[0] == '0') || (size == 2 && token[0] == '-' && token[1] == '1');
    // Peeking at the end of the stream sets flags that could stop the seek, so they are cleared
    // first.
    in.clear();
    in.seekg(start);
    if (!accepted) raiseStreamError();
}

void reportArchiveValue(const char* what, long long value) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %lld", what, value);
    report(DataError::InvalidArgument, text, "archive");
}

bool isValidUtf8(const std::string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int more;
        char32_t code;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // Keeps the loop below from reading past a sequence that the end of the text cuts short.
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (p[i] & 0x3F);
        }
        p += more;
        // Refuses overlong forms: E0 9F BF gives 0x7FF, which fits in two bytes. Two-byte forms
        // need no test, since their lead starts at 0xC2.
        if ((more == 2 && code < 0x800) || (more == 3 && code < 0x10000)) return false;
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    return true;
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
