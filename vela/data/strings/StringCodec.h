// The codec behind every change of encoding: single code points in and out
// of UTF-8 and UTF-16, and whole zero-terminated texts measured and
// converted.
//
// The conversions of strings (StringConversion.h) and the strings' own set
// and append of text in a second encoding both work in two steps: measure
// the source in target units, which also validates all of it, and then
// convert into a buffer of exactly that size. Nothing is written before the
// whole source has been found valid, so a rejected text changes nothing.
// Measuring also answers the source's own length in units, so that the
// conversion runs over a known range and can take ASCII eight bytes at a
// time.
//
// What the codec accepts: code points 0 to 0x1FFFFF. Surrogate code points,
// overlong UTF-8 forms and code points between 0x110000 and 0x1FFFFF pass;
// rejected are only what cannot be decoded or encoded: a UTF-8 lead byte
// that is a continuation byte or 0xF8 to 0xFF, a lead byte not followed by
// as many continuation bytes as it announces (the terminator included), a
// high surrogate not followed by a low one, and a code point at or above
// 0x200000.
//
// UTF-16 text comes as char16_t or as wchar_t. On this platform wchar_t is
// 32 bits wide, so one unit may hold a code point above 0xFFFF; such a unit
// decodes as that code point (a surrogate pair still combines) and is
// measured by what it actually encodes to.
//
// Internal to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vela {
namespace data {
namespace codec {

// The most a code point can be.
constexpr char32_t kCodePointLimit = 0x200000;

// The measure of a source text: its own length in units (without the
// terminator) and its length in target units; `valid` false when the text
// cannot be converted, the two lengths then meaningless.
struct Measure {
    std::size_t sourceUnits = 0;
    std::size_t targetUnits = 0;
    bool valid = true;
};

// --- Single code points -------------------------------------------------

// Decodes the UTF-8 sequence at `text` into `codePoint`: its length 1 to 4,
// -1 when it is invalid, 0 for a null pointer. Reads no unit past the first
// one that is not a continuation byte, so a sequence that the terminator cuts
// short is found invalid without reading past the terminator.
inline int utf8Decode(const char* text, char32_t& codePoint) {
    if (text == nullptr) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned lead = p[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length;
    char32_t value;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned next = p[i];
        if ((next & 0xC0) != 0x80) return -1;
        value = (value << 6) | (next & 0x3F);
    }
    codePoint = value;
    return length;
}

// Writes the UTF-8 form of `codePoint` at `out`: its length 1 to 4, or 99
// (nothing written) for a code point at or above 0x200000.
inline int utf8Encode(char32_t codePoint, char* out) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    if (codePoint < 0x80) {
        o[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    if (codePoint < kCodePointLimit) {
        o[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
        o[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        o[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 4;
    }
    return 99;
}

inline bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes the unit or surrogate pair at `text` (char16_t or wchar_t units)
// into `codePoint`: its length 1 or 2, or 99 when a high surrogate is not
// followed by a low one (the terminator included) or a wide unit holds
// 0x200000 or more. A lone low surrogate is its own code point.
template <class Unit>
inline int utf16Decode(const Unit* text, char32_t& codePoint) {
    const char32_t unit = static_cast<char32_t>(text[0]);
    if (!isHighSurrogate(unit)) {
        if (unit >= kCodePointLimit) return 99;
        codePoint = unit;
        return 1;
    }
    const char32_t low = static_cast<char32_t>(text[1]);
    if (!isLowSurrogate(low)) return 99;
    codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    return 2;
}

// Writes the UTF-16 form of `codePoint` (below 0x200000) at `out`: 1 unit up
// to 0xFFFF, else a pair.
inline int utf16Encode(char32_t codePoint, char16_t* out) {
    if (codePoint < 0x10000) {
        out[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    out[0] = static_cast<char16_t>(0xD7C0 + (codePoint >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

// --- Whole texts ----------------------------------------------------------
//
// Each measure takes a zero-terminated text (null measures as empty). Each
// convert takes the measured source and writes exactly the measured target
// units and a terminator into `out`, which must hold targetUnits + 1 units;
// it must only be given a text whose measure was valid.

namespace detail {

// Eight bytes, read without alignment or aliasing concerns.
inline std::uint64_t load8(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace detail

// UTF-8 (or byte text) measured in UTF-16 units (`toUtf32` false) or in
// UTF-32 units (`toUtf32` true).
inline Measure measureUtf8(const char* text, bool toUtf32) {
    Measure m;
    if (text == nullptr) return m;
    const std::size_t length = std::strlen(text);
    m.sourceUnits = length;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = p + length;
    std::size_t units = 0;
    while (p < end) {
        if (end - p >= 8 && (detail::load8(p) & detail::kHighBits) == 0) {
            p += 8;
            units += 8;
            continue;
        }
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            ++units;
            continue;
        }
        int need;
        if ((lead & 0xE0) == 0xC0)
            need = 2;
        else if ((lead & 0xF0) == 0xE0)
            need = 3;
        else if ((lead & 0xF8) == 0xF0)
            need = 4;
        else {
            m.valid = false;
            return m;
        }
        // The terminator ends the text: a sequence it cuts short is invalid.
        if (end - p < need) {
            m.valid = false;
            return m;
        }
        for (int i = 1; i < need; ++i)
            if ((p[i] & 0xC0) != 0x80) {
                m.valid = false;
                return m;
            }
        p += need;
        units += (need == 4 && !toUtf32) ? 2 : 1;
    }
    m.targetUnits = units;
    return m;
}

// Converts measured UTF-8 into UTF-16 (char16_t) or UTF-32 (char32_t).
template <class Out>
inline void convertUtf8(const char* text, const Measure& m, Out* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = p + m.sourceUnits;
    while (p < end) {
        if (end - p >= 8 && (detail::load8(p) & detail::kHighBits) == 0) {
            for (int i = 0; i < 8; ++i) out[i] = static_cast<Out>(p[i]);
            p += 8;
            out += 8;
            continue;
        }
        const unsigned lead = *p;
        if (lead < 0x80) {
            *out++ = static_cast<Out>(lead);
            ++p;
        } else if (lead < 0xE0) {
            *out++ = static_cast<Out>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (lead < 0xF0) {
            *out++ = static_cast<Out>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            const char32_t codePoint = ((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) |
                                       (p[3] & 0x3F);
            if constexpr (sizeof(Out) == 2)
                out += utf16Encode(codePoint, out);
            else
                *out++ = static_cast<Out>(codePoint);
            p += 4;
        }
    }
    *out = 0;
}

// UTF-16 (char16_t or wchar_t units) measured in UTF-8 bytes (`toUtf32`
// false) or in UTF-32 units (`toUtf32` true).
template <class Unit>
inline Measure measureUtf16(const Unit* text, bool toUtf32) {
    Measure m;
    if (text == nullptr) return m;
    const Unit* p = text;
    std::size_t units = 0;
    for (;;) {
        const char32_t unit = static_cast<char32_t>(*p);
        if (unit == 0) break;
        if (unit < 0x80) {
            ++units;
            ++p;
            continue;
        }
        if (isHighSurrogate(unit)) {
            // The terminator is no low surrogate: a pair it cuts short is
            // invalid and nothing past it is read.
            if (!isLowSurrogate(static_cast<char32_t>(p[1]))) {
                m.valid = false;
                return m;
            }
            units += toUtf32 ? 1 : 4;
            p += 2;
            continue;
        }
        if (unit >= kCodePointLimit) {
            m.valid = false;
            return m;
        }
        units += toUtf32 ? 1 : (unit < 0x800 ? 2 : unit < 0x10000 ? 3 : 4);
        ++p;
    }
    m.sourceUnits = static_cast<std::size_t>(p - text);
    m.targetUnits = units;
    return m;
}

// Converts measured UTF-16 into UTF-8.
template <class Unit>
inline void convertUtf16ToUtf8(const Unit* text, const Measure& m, char* out) {
    const Unit* p = text;
    const Unit* const end = text + m.sourceUnits;
    auto* o = reinterpret_cast<unsigned char*>(out);
    while (p < end) {
        const char32_t unit = static_cast<char32_t>(*p);
        if (unit < 0x80) {
            *o++ = static_cast<unsigned char>(unit);
            ++p;
            continue;
        }
        char32_t codePoint = unit;
        if (isHighSurrogate(unit)) {
            codePoint = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            p += 2;
        } else {
            ++p;
        }
        o += utf8Encode(codePoint, reinterpret_cast<char*>(o));
    }
    *o = 0;
}

// Converts measured UTF-16 into UTF-32.
template <class Unit>
inline void convertUtf16ToUtf32(const Unit* text, const Measure& m, char32_t* out) {
    const Unit* p = text;
    const Unit* const end = text + m.sourceUnits;
    while (p < end) {
        char32_t codePoint;
        p += utf16Decode(p, codePoint);
        *out++ = codePoint;
    }
    *out = 0;
}

// UTF-32 measured in UTF-8 bytes (`toUtf16` false) or UTF-16 units
// (`toUtf16` true).
inline Measure measureUtf32(const char32_t* text, bool toUtf16) {
    Measure m;
    if (text == nullptr) return m;
    const char32_t* p = text;
    std::size_t units = 0;
    for (char32_t unit; (unit = *p) != 0; ++p) {
        if (unit >= kCodePointLimit) {
            m.valid = false;
            return m;
        }
        if (toUtf16)
            units += unit < 0x10000 ? 1 : 2;
        else
            units += unit < 0x80 ? 1 : unit < 0x800 ? 2 : unit < 0x10000 ? 3 : 4;
    }
    m.sourceUnits = static_cast<std::size_t>(p - text);
    m.targetUnits = units;
    return m;
}

inline void convertUtf32ToUtf8(const char32_t* text, const Measure& m, char* out) {
    for (std::size_t i = 0; i < m.sourceUnits; ++i) out += utf8Encode(text[i], out);
    *out = 0;
}

inline void convertUtf32ToUtf16(const char32_t* text, const Measure& m, char16_t* out) {
    for (std::size_t i = 0; i < m.sourceUnits; ++i) out += utf16Encode(text[i], out);
    *out = 0;
}

// Whether every code point of the UTF-16 or UTF-32 text is ASCII (at most
// 127); a surrogate pair decodes above 127 and so is not. Null is ASCII.
template <class Unit>
inline bool isAscii(const Unit* text) {
    if (text == nullptr) return true;
    for (; *text != 0; ++text)
        if (static_cast<char32_t>(*text) > 127) return false;
    return true;
}

// Byte text of an ASCII UTF-16 or UTF-32 text, which must have been found
// ASCII; `units` its length.
template <class Unit>
inline void convertAscii(const Unit* text, std::size_t units, char* out) {
    for (std::size_t i = 0; i < units; ++i) out[i] = static_cast<char>(text[i]);
    out[units] = 0;
}

// Raise std::invalid_argument with the texts of the invalid encodings.
[[noreturn]] void throwInvalidUtf8();
[[noreturn]] void throwInvalidUtf16();
[[noreturn]] void throwInvalidUtf32();
[[noreturn]] void throwInvalidAscii();

}  // namespace codec
}  // namespace data
}  // namespace vela
