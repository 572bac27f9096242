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
// conversion runs over a known range and can take runs of ASCII sixteen
// bytes (eight UTF-16 units) at a time.
//
// What the codec accepts: code points 0 to 0x1FFFFF except the surrogates.
// Overlong UTF-8 forms and code points between 0x110000 and 0x1FFFFF pass,
// except the longer forms of U+0000 (C0 80, E0 80 80, F0 80 80 80), which
// would end the zero-terminated text early and lose what follows; rejected are what cannot be decoded or encoded: a UTF-8 lead byte that is
// a continuation byte or 0xF8 to 0xFF, a lead byte not followed by as many
// continuation bytes as it announces (the terminator included), a code
// point at or above 0x200000, and every surrogate that is not half of a
// UTF-16 pair: a high surrogate not followed by a low one, a low surrogate
// not preceded by a high one, and a surrogate code point in UTF-8 (bytes ED
// A0 to ED BF) or UTF-32. A lone surrogate has no UTF-8 form; written as
// one, it would read back as invalid text, or pair up with a neighbour into
// another character. Into UTF-16 only, code points above 0x10FFFF are rejected too:
// UTF-16 has no form for them, and the pair the encoding rule would make
// (0xD7C0 + (cp >> 10), 0xDC00 + (cp & 0x3FF)) starts with a low surrogate
// and reads back as another text.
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
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

inline bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline bool isSurrogate(char32_t unit) { return (unit & 0xFFFFF800u) == 0xD800; }

// Decodes the UTF-8 sequence at `text` into `codePoint`: its length 1 to 4,
// -1 when it is invalid (a surrogate code point included), 0 for a null
// pointer. Reads no unit past the first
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
    if (length == 3 && isSurrogate(value)) return -1;
    // A longer form of U+0000 would end the zero-terminated text early.
    if (value == 0) return -1;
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


// Decodes the unit or surrogate pair at `text` (char16_t or wchar_t units)
// into `codePoint`: its length 1 or 2, or 99 when a high surrogate is not
// followed by a low one (the terminator included), for a lone low
// surrogate, or when a wide unit holds 0x200000 or more.
template <class Unit>
inline int utf16Decode(const Unit* text, char32_t& codePoint) {
    const char32_t unit = static_cast<char32_t>(text[0]);
    if (!isHighSurrogate(unit)) {
        if (unit >= kCodePointLimit || isLowSurrogate(unit)) return 99;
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
inline std::uint64_t load8(const void* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

#if defined(__SSE2__)
// A mask with bit i set when byte i of the 16 at `p` is 0x80 or more.
inline unsigned highBytes16(const unsigned char* p) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

// Whether all eight UTF-16 units at `p` are below 0x80.
inline bool ascii8x16(const char16_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Adding 0x7F80 with saturation sets the top bit exactly of the units at
    // or above 0x80.
    const __m128i t = _mm_adds_epu16(v, _mm_set1_epi16(0x7F80));
    return (_mm_movemask_epi8(t) & 0xAAAA) == 0;
}

// The length of a zero-terminated char16_t text. Reads whole aligned 16-byte
// blocks, which never cross into another page, so it may look at units past
// the terminator inside the block that holds it (as the C library's own
// string functions do); the address and thread sanitizers would take that for
// an overflow or a race on a neighbouring allocation, so they do not watch
// this function.
__attribute__((no_sanitize_address, no_sanitize_thread)) inline std::size_t length16(const char16_t* text) {
    const char16_t* p = text;
    while ((reinterpret_cast<std::uintptr_t>(p) & 15) != 0) {
        if (*p == 0) return static_cast<std::size_t>(p - text);
        ++p;
    }
    const __m128i zero = _mm_setzero_si128();
    for (;; p += 8) {
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, zero)));
        if (mask != 0) return static_cast<std::size_t>(p - text) + (static_cast<unsigned>(__builtin_ctz(mask)) >> 1);
    }
}
#else
inline std::size_t length16(const char16_t* text) { return std::char_traits<char16_t>::length(text); }
#endif

template <class Unit>
inline std::size_t lengthOf(const Unit* text) {
    if constexpr (std::is_same<Unit, char16_t>::value)
        return length16(text);
    else
        return std::char_traits<Unit>::length(text);
}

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
        unsigned lead = *p;
        if (lead < 0x80) {
            // A run of ASCII, sixteen bytes at a time where it lasts.
#if defined(__SSE2__)
            while (end - p >= 16) {
                const unsigned high = detail::highBytes16(p);
                if (high == 0) {
                    p += 16;
                    units += 16;
                    continue;
                }
                const unsigned ascii = static_cast<unsigned>(__builtin_ctz(high));
                p += ascii;
                units += ascii;
                break;
            }
            if (p >= end) break;
            lead = *p;
            if (lead < 0x80) {
                ++p;
                ++units;
                continue;
            }
#else
            ++p;
            ++units;
            continue;
#endif
        }
        // One multi-byte sequence; the terminator ends the text, so a
        // sequence it cuts short is invalid.
        const std::ptrdiff_t left = end - p;
        if (lead < 0xC0) {
            m.valid = false;
            return m;
        }
        if (lead < 0xE0) {
            // C0 80, the two-byte form of U+0000, would end the text early.
            if (left < 2 || (p[1] & 0xC0) != 0x80 || (lead == 0xC0 && p[1] == 0x80)) {
                m.valid = false;
                return m;
            }
            p += 2;
            ++units;
        } else if (lead < 0xF0) {
            // ED A0 to ED BF would be a surrogate.
            if (left < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (lead == 0xED && p[1] >= 0xA0) ||
                (lead == 0xE0 && p[1] == 0x80 && p[2] == 0x80)) {
                m.valid = false;
                return m;
            }
            p += 3;
            ++units;
        } else if (lead < 0xF8) {
            if (left < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80 ||
                (lead == 0xF0 && p[1] == 0x80 && p[2] == 0x80 && p[3] == 0x80)) {
                m.valid = false;
                return m;
            }
            // UTF-16 has no form for code points above 0x10FFFF: the pair
            // that the encoding rule would make reads back as another text.
            if (!toUtf32 && (lead > 0xF4 || (lead == 0xF4 && p[1] >= 0x90))) {
                m.valid = false;
                return m;
            }
            p += 4;
            units += toUtf32 ? 1 : 2;
        } else {
            m.valid = false;
            return m;
        }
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
        const unsigned lead = *p;
        if (lead < 0x80) {
#if defined(__SSE2__)
            if constexpr (sizeof(Out) == 2) {
                // Sixteen ASCII bytes widen to sixteen units in two stores.
                bool widened = false;
                while (end - p >= 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                    if (_mm_movemask_epi8(v) != 0) break;
                    const __m128i zero = _mm_setzero_si128();
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
                    p += 16;
                    out += 16;
                    widened = true;
                }
                if (widened) continue;
            }
#endif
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
    const std::size_t length = detail::lengthOf(text);
    m.sourceUnits = length;
    const Unit* p = text;
    const Unit* const end = text + length;
    std::size_t units = 0;
    while (p < end) {
        const char32_t unit = static_cast<char32_t>(*p);
        if (unit < 0x80) {
#if defined(__SSE2__)
            if constexpr (std::is_same<Unit, char16_t>::value) {
                // Runs of ASCII eight units at a time, where a run of four
                // at least begins.
                if (end - p >= 8 && (detail::load8(p) & 0xFF80FF80FF80FF80ULL) == 0) {
                    // The four are ASCII whatever follows them.
                    p += 4;
                    units += 4;
                    while (end - p >= 8 && detail::ascii8x16(reinterpret_cast<const char16_t*>(p))) {
                        p += 8;
                        units += 8;
                    }
                    continue;
                }
            }
#endif
            ++units;
            ++p;
        } else if (unit < 0x800) {
            units += toUtf32 ? 1 : 2;
            ++p;
        } else if (isSurrogate(unit)) {
            // A low surrogate must follow a high one. The terminator is no
            // low surrogate: a pair it cuts short is invalid and nothing past
            // it is read.
            if (isLowSurrogate(unit) || !isLowSurrogate(static_cast<char32_t>(p[1]))) {
                m.valid = false;
                return m;
            }
            units += toUtf32 ? 1 : 4;
            p += 2;
        } else if (unit < 0x10000) {
            units += toUtf32 ? 1 : 3;
            ++p;
        } else if (unit < kCodePointLimit) {
            units += toUtf32 ? 1 : 4;
            ++p;
        } else {
            m.valid = false;
            return m;
        }
    }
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
#if defined(__SSE2__)
        if constexpr (std::is_same<Unit, char16_t>::value) {
            if (end - p >= 8 && detail::ascii8x16(p)) {
                // Eight ASCII units narrow to eight bytes in one store.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
                p += 8;
                o += 8;
                continue;
            }
        }
#endif
        const char32_t unit = static_cast<char32_t>(*p);
        if (unit < 0x80) {
            *o++ = static_cast<unsigned char>(unit);
            ++p;
        } else if (unit < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
            o[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            o += 2;
            ++p;
        } else if (isHighSurrogate(unit)) {
            const char32_t codePoint = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            o[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
            o[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            o[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            o += 4;
            p += 2;
        } else {
            o += utf8Encode(unit, reinterpret_cast<char*>(o));
            ++p;
        }
    }
    *o = 0;
}

// --- One pass, into room for the worst case ------------------------------
//
// The conversions that make a new string convert in one validating pass
// into a scratch buffer of the worst-case size, and copy the result into a
// string of exactly its size: nothing reaches the string before the whole
// source was found valid. Each transcode answers false for invalid text
// (the scratch then holds a part of the text, which is thrown away).

// The most UTF-16 or UTF-32 units a UTF-8 text of `bytes` bytes can give.
inline std::size_t utf8WorstCase(std::size_t bytes) { return bytes; }

// The most UTF-8 bytes a UTF-16 text of `units` units can give.
inline std::size_t utf16WorstCase(std::size_t units) { return units * 3; }

// UTF-8 of `length` bytes into UTF-16 (char16_t) or UTF-32 (char32_t);
// `out` must hold utf8WorstCase(length) + 1 units. `written` receives the
// units written before the terminator.
template <class Out>
inline bool transcodeUtf8(const char* text, std::size_t length, Out* out, std::size_t& written) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = p + length;
    Out* const start = out;
    while (p < end) {
        unsigned lead = *p;
        if (lead < 0x80) {
#if defined(__SSE2__)
            // Sixteen bytes are widened whatever they hold and the output
            // advances over the ASCII ones only: each byte read gives at most
            // one unit, so the room for the worst case holds the overshoot.
            while (end - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
                const __m128i zero = _mm_setzero_si128();
                if constexpr (sizeof(Out) == 2) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
                } else {
                    const __m128i low = _mm_unpacklo_epi8(v, zero);
                    const __m128i highHalf = _mm_unpackhi_epi8(v, zero);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(low, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(low, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpacklo_epi16(highHalf, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_unpackhi_epi16(highHalf, zero));
                }
                if (high == 0) {
                    p += 16;
                    out += 16;
                    continue;
                }
                const unsigned ascii = static_cast<unsigned>(__builtin_ctz(high));
                p += ascii;
                out += ascii;
                break;
            }
            if (p >= end) break;
            lead = *p;
            if (lead < 0x80) {
                *out++ = static_cast<Out>(lead);
                ++p;
                continue;
            }
#else
            *out++ = static_cast<Out>(lead);
            ++p;
            continue;
#endif
        }
        const std::ptrdiff_t left = end - p;
        if (lead < 0xC0) return false;
        if (lead < 0xE0) {
            const unsigned b1 = left >= 2 ? p[1] : 0;
            if ((b1 & 0xC0) != 0x80 || (lead == 0xC0 && b1 == 0x80)) return false;  // C0 80: U+0000
            *out++ = static_cast<Out>(((lead & 0x1F) << 6) | (b1 & 0x3F));
            p += 2;
        } else if (lead < 0xF0) {
            if (left < 3) return false;
            const unsigned b1 = p[1];
            const unsigned b2 = p[2];
            // ED A0 to ED BF would be a surrogate.
            if (((b1 & 0xC0) != 0x80) | ((b2 & 0xC0) != 0x80) | ((lead == 0xED) & (b1 >= 0xA0)) |
                ((lead == 0xE0) & (b1 == 0x80) & (b2 == 0x80)))
                return false;
            *out++ = static_cast<Out>(((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
            p += 3;
        } else if (lead < 0xF8) {
            if (left < 4) return false;
            const unsigned b1 = p[1];
            const unsigned b2 = p[2];
            const unsigned b3 = p[3];
            if (((b1 & 0xC0) != 0x80) | ((b2 & 0xC0) != 0x80) | ((b3 & 0xC0) != 0x80) |
                ((lead == 0xF0) & (b1 == 0x80) & (b2 == 0x80) & (b3 == 0x80)))
                return false;
            const char32_t codePoint = ((lead & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
            if constexpr (sizeof(Out) == 2) {
                // No UTF-16 form above 0x10FFFF (see measureUtf8).
                if (codePoint > 0x10FFFF) return false;
                out += utf16Encode(codePoint, out);
            } else {
                *out++ = static_cast<Out>(codePoint);
            }
            p += 4;
        } else {
            return false;
        }
    }
    *out = 0;
    written = static_cast<std::size_t>(out - start);
    return true;
}

// UTF-16 of `length` units into UTF-8; `out` must hold
// utf16WorstCase(length) + 1 bytes, or the measured length + 1: every unit
// gives one byte at least, so the overshoot of the eight-unit stores stays
// inside either.
inline bool transcodeUtf16ToUtf8(const char16_t* text, std::size_t length, char* out, std::size_t& written) {
    const char16_t* p = text;
    const char16_t* const end = text + length;
    auto* o = reinterpret_cast<unsigned char*>(out);
    auto* const start = o;
    while (p < end) {
        char32_t unit = *p;
        if (unit < 0x80) {
#if defined(__SSE2__)
            // Eight units are narrowed whatever they hold and the output
            // advances over the ASCII ones only: the room for the worst case
            // (three bytes a unit) holds the overshoot. A run shorter than
            // four units is not worth the try.
            while (end - p >= 8 && (detail::load8(p) & 0xFF80FF80FF80FF80ULL) == 0) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i t = _mm_adds_epu16(v, _mm_set1_epi16(0x7F80));
                const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(t)) & 0xAAAA;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
                if (high == 0) {
                    p += 8;
                    o += 8;
                    continue;
                }
                const unsigned ascii = static_cast<unsigned>(__builtin_ctz(high)) >> 1;
                p += ascii;
                o += ascii;
                break;
            }
            if (p >= end) break;
            unit = *p;
#endif
            if (unit < 0x80) {
                *o++ = static_cast<unsigned char>(unit);
                ++p;
                continue;
            }
        }
        if (unit < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
            o[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            o += 2;
            ++p;
        } else if (isSurrogate(unit)) {
            // A low surrogate must follow a high one. The terminator is no
            // low surrogate: a pair it cuts short is invalid and nothing past
            // it is read.
            if (unit >= 0xDC00) return false;
            const char32_t low = p[1];
            if (!isLowSurrogate(low)) return false;
            const char32_t codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            o[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
            o[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            o[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            o += 4;
            p += 2;
        } else {
            o[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
            o[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            o += 3;
            ++p;
        }
    }
    *o = 0;
    written = static_cast<std::size_t>(o - start);
    return true;
}

// Converts measured UTF-16 into UTF-32.
template <class Unit>
inline void convertUtf16ToUtf32(const Unit* text, const Measure& m, char32_t* out) {
    const Unit* p = text;
    const Unit* const end = text + m.sourceUnits;
    while (p < end) {
        char32_t codePoint = 0;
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
        if (unit >= kCodePointLimit || isSurrogate(unit)) {
            m.valid = false;
            return m;
        }
        if (toUtf16) {
            // No UTF-16 form above 0x10FFFF (see measureUtf8).
            if (unit > 0x10FFFF) {
                m.valid = false;
                return m;
            }
            units += unit < 0x10000 ? 1 : 2;
        }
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

// The length in units of a UTF-8 text that must be valid; invalid text
// raises "invalid utf-8 string". Null measures 0.
inline std::size_t requireUtf8(const char* text) {
    const Measure m = measureUtf8(text, true);
    if (!m.valid) throwInvalidUtf8();
    return m.sourceUnits;
}

}  // namespace codec
}  // namespace data
}  // namespace vela
