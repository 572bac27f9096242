/*
 * Converts text between UTF-8 and the two wider encodings by way of single code points. Towards
 * UTF-8, a loop checks each unit, joins surrogate pairs where the input has them and hands the
 * code point to appendUtf8. Away from UTF-8, decodeUtf8 has the whole text checked first and
 * passes each code point to a lambda that appends the wider units.
 */
#include "vela/data/serialization/ArchiveUtf.h"

#include "vela/data/DataError.h"
#include "vela/data/serialization/ArchiveItems.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

// Nothing is checked here: callers pass a code point up to 0x10FFFF that is not a surrogate.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Decodes the well-formed UTF-8 `text` (checked before) code point by code
// point.
template <class Emit>
void decodeUtf8(const std::string& text, Emit&& emit) {
    if (!isValidUtf8(text)) report(DataError::InvalidUtf8String);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char lead = *p++;
        char32_t code;
        int more;
        // The lead byte alone decides how many bytes follow, which is enough only because the text
        // was checked above; a sequence cut short would otherwise be read past the end.
        if (lead < 0x80) {
            code = lead;
            more = 0;
        } else if (lead < 0xE0) {
            code = lead & 0x1F;
            more = 1;
        } else if (lead < 0xF0) {
            code = lead & 0x0F;
            more = 2;
        } else {
            code = lead & 0x07;
            more = 3;
        }
        for (int i = 0; i < more; ++i) code = (code << 6) | (*p++ & 0x3F);
        emit(code);
    }
}

}  // namespace

std::string utf8FromUtf16(const char16_t* text, std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The code counts on report not returning, as the next line reads the following unit.
            // D83D followed by DE00 gives 0x1F600.
            if (i + 1 >= size || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) report(DataError::InvalidUtf16String);
            char32_t low = text[++i];
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (isSurrogate(unit)) {
            report(DataError::InvalidUtf16String);
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::string utf8FromUtf32(const char32_t* text, std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] > 0x10FFFF || isSurrogate(text[i])) report(DataError::InvalidUtf32String);
        appendUtf8(out, text[i]);
    }
    return out;
}

std::u16string utf16FromUtf8(const std::string& text) {
    std::u16string out;
    decodeUtf8(text, [&out](char32_t code) {
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
        } else {
            // Taking 0x10000 off leaves 20 bits, ten for each half: 0x1F600 becomes 0xF600, which
            // gives D83D and DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    });
    return out;
}

std::u32string utf32FromUtf8(const std::string& text) {
    std::u32string out;
    decodeUtf8(text, [&out](char32_t code) { out += code; });
    return out;
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
