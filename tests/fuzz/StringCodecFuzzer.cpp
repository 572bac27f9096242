// Feeds arbitrary bytes to the strings as text of every code unit: the twelve
// convertTo... functions, and set and append of every kind of string in each
// of the three storages, with text of its own unit and of each foreign unit.
//
// Every result is checked against a second, plain decoding written here from
// the rules of the codec (vela/data/strings/StringCodec.h): code points 0 to
// 0x1FFFFF and overlong UTF-8 forms accepted (but for those of U+0000); a bad UTF-8 lead or
// continuation, a surrogate that is not half of a UTF-16 pair (in any of the
// three encodings) and a unit at or above 0x200000 refused; into UTF-16
// nothing above 0x10FFFF. char text set into a UTF-8 string follows the same
// UTF-8 decoding.
// What converts must be exactly what the plain decoding gives; what is
// refused must raise and leave the string exactly as it was. A text in its
// canonical form, without surrogate code points, converted A to B to A comes
// back equal. Characters counted by length() follow the same decoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/StringFactory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/platform/Error.h"

using namespace vela::data;

namespace {

[[noreturn]] void fail() { std::abort(); }

using CodePoints = std::u32string;

// --- The plain decoding -------------------------------------------------

std::optional<CodePoints> decodeUtf8(const std::string& text) {
    CodePoints out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned lead = static_cast<unsigned char>(text[i]);
        int length;
        char32_t value;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            value = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const unsigned next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            value = (value << 6) | (next & 0x3F);
        }
        if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
        // The texts hold no zero byte, so a zero here is a longer form of
        // U+0000, which would end the text early: refused.
        if (value == 0) return std::nullopt;
        out.push_back(value);
        i += length;
    }
    return out;
}

// UTF-16 units, of char16_t or of (32-bit) wchar_t.
std::optional<CodePoints> decodeUtf16(const std::u32string& units) {
    CodePoints out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0x200000) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
            out.push_back(unit);
        }
    }
    return out;
}

std::optional<CodePoints> decodeUtf32(const std::u32string& units) {
    for (char32_t unit : units)
        if (unit >= 0x200000 || (unit >= 0xD800 && unit <= 0xDFFF)) return std::nullopt;
    return units;
}

std::string encodeUtf8(const CodePoints& points) {
    std::string out;
    for (char32_t cp : points) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::optional<std::u16string> encodeUtf16(const CodePoints& points) {
    std::u16string out;
    for (char32_t cp : points) {
        if (cp > 0x10FFFF) return std::nullopt;
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

bool hasSurrogates(const CodePoints& points) {
    for (char32_t cp : points)
        if (cp >= 0xD800 && cp <= 0xDFFF) return true;
    return false;
}

bool allAscii(const std::u32string& units) {
    for (char32_t unit : units)
        if (unit > 127) return false;
    return true;
}

// --- Texts and contents as plain units -----------------------------------

template <class Unit>
std::u32string widen(const std::basic_string<Unit>& text) {
    std::u32string out;
    for (Unit unit : text) out += static_cast<char32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
    return out;
}

template <class Unit>
std::basic_string<Unit> narrowTo(const std::u32string& units) {
    std::basic_string<Unit> out;
    for (char32_t unit : units) out += static_cast<Unit>(unit);
    return out;
}

// Each byte widened with its sign, as a char text given to a UTF-16 or
// UTF-32 string is taken.
std::u32string signWidened(const std::string& text, bool sixteen) {
    std::u32string out;
    for (char c : text) {
        const auto wide = static_cast<char32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        out += sixteen ? (wide & 0xFFFF) : wide;
    }
    return out;
}

// The contents of a string as units; nullopt for a null string.
template <class Handle>
std::optional<std::u32string> contents(const Handle& s) {
    const auto* text = s.get();
    if (text == nullptr) return std::nullopt;
    using Unit = std::remove_cv_t<std::remove_pointer_t<decltype(text)>>;
    return widen(std::basic_string<Unit>(text));
}

// The contents, null and empty alike.
template <class Handle>
std::u32string units(const Handle& s) {
    return contents(s).value_or(std::u32string());
}

// --- What an operation raised ---------------------------------------------

enum class Raised { Nothing, InvalidText, LibraryError };

Raised raisedBy(const std::function<void()>& operation, int* number = nullptr) {
    try {
        operation();
    } catch (const std::invalid_argument&) {
        return Raised::InvalidText;
    } catch (const vela::error::Exception& e) {
        if (number != nullptr) *number = e.error()->number();
        return Raised::LibraryError;
    }
    return Raised::Nothing;
}

// --- The texts the fuzzer gives --------------------------------------------

struct Texts {
    std::string bytes;      // zero bytes dropped
    std::u16string utf16;   // pairs of bytes, zero units dropped
    std::u32string utf32;   // four bytes a unit, mostly below 0x200000
    std::wstring wide;      // the same units as wchar_t
};

Texts textsOf(const std::uint8_t* data, std::size_t size) {
    Texts t;
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] != 0) t.bytes += static_cast<char>(data[i]);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit != 0) t.utf16 += unit;
    }
    for (std::size_t i = 0; i + 3 < size; i += 4) {
        std::uint32_t unit = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) | (std::uint32_t(data[i + 3]) << 24);
        // The top bit keeps the unit as it is; otherwise it is brought into
        // the range of code points, where most of the interest lies.
        if ((unit & 0x80000000u) == 0) unit &= 0x1FFFFF;
        if (unit != 0) {
            t.utf32 += static_cast<char32_t>(unit);
            t.wide += static_cast<wchar_t>(unit);
        }
    }
    return t;
}

// --- The twelve conversions -------------------------------------------------

// What a conversion is expected to give: a refusal, an empty handle, or
// these units.
struct Expected {
    bool refused = false;
    bool emptyHandle = false;
    std::u32string units;
};

// The handle's adaptor without the report of an empty handle.
template <class Handle>
const void* adaptorOf(const Handle& h) {
    return h ? static_cast<const Accessor&>(h).adaptor() : nullptr;
}

Expected fromCodePoints(const std::optional<CodePoints>& points, int target) {
    Expected e;
    if (!points) {
        e.refused = true;
        return e;
    }
    switch (target) {
        case 8: e.units = widen(encodeUtf8(*points)); break;
        case 16: {
            const auto u16 = encodeUtf16(*points);
            if (!u16) e.refused = true;
            else e.units = widen(*u16);
            break;
        }
        default: e.units = *points;
    }
    // An overlong form of U+0000 ("\xC0\x80") decodes to a zero unit, where
    // the zero-terminated contents end.
    e.units = e.units.substr(0, e.units.find(U'\0'));
    return e;
}

Expected toBytes(const std::u32string& source) {
    Expected e;
    if (allAscii(source)) e.units = source;
    else e.emptyHandle = true;
    return e;
}

template <class Result, class Source>
void expectConversion(Result (*convert)(Source), const Source& source, const Expected& expected) {
    Result result;
    const Raised raised = raisedBy([&] { result = convert(source); });
    if (expected.refused) {
        if (raised != Raised::InvalidText) fail();
        // The source is not touched by a refused conversion.
        return;
    }
    if (raised != Raised::Nothing) fail();
    if (expected.emptyHandle) {
        if (adaptorOf(result) != nullptr) fail();
        return;
    }
    if (adaptorOf(result) == nullptr || units(result) != expected.units) fail();
}

void checkConversions(const Texts& t) {
    const auto from8 = decodeUtf8(t.bytes);
    ByteString bytes = createByteString();
    bytes.set(t.bytes.c_str());
    // A UTF-8 string takes only UTF-8: text that is not stays out of it.
    Utf8String utf8 = createUtf8String();
    const Raised set8 = raisedBy([&] { utf8.set(t.bytes.c_str()); });
    if (from8 ? set8 != Raised::Nothing : set8 != Raised::InvalidText) fail();
    Utf16String utf16 = createUtf16String();
    utf16.set(t.utf16.c_str());
    Utf32String utf32 = createUtf32String();
    utf32.set(t.utf32.c_str());
    const std::u32string byteUnits = widen(t.bytes);
    const std::u32string utf8Units = from8 ? byteUnits : std::u32string();
    if (units(bytes) != byteUnits || units(utf8) != utf8Units || units(utf16) != widen(t.utf16) ||
        units(utf32) != t.utf32)
        fail();

    const auto from16 = decodeUtf16(widen(t.utf16));
    const auto from32 = decodeUtf32(t.utf32);

    Expected copy;
    copy.units = byteUnits;
    copy.refused = !from8;
    if (from8) expectConversion<ByteString, Utf8String>(convertToByteString, utf8, toBytes(byteUnits));
    expectConversion<ByteString, Utf16String>(convertToByteString, utf16, toBytes(widen(t.utf16)));
    expectConversion<ByteString, Utf32String>(convertToByteString, utf32, toBytes(t.utf32));
    expectConversion<Utf8String, ByteString>(convertToUtf8String, bytes, copy);
    expectConversion<Utf8String, Utf16String>(convertToUtf8String, utf16, fromCodePoints(from16, 8));
    expectConversion<Utf8String, Utf32String>(convertToUtf8String, utf32, fromCodePoints(from32, 8));
    expectConversion<Utf16String, ByteString>(convertToUtf16String, bytes, fromCodePoints(from8, 16));
    if (from8) expectConversion<Utf16String, Utf8String>(convertToUtf16String, utf8, fromCodePoints(from8, 16));
    expectConversion<Utf16String, Utf32String>(convertToUtf16String, utf32, fromCodePoints(from32, 16));
    expectConversion<Utf32String, ByteString>(convertToUtf32String, bytes, fromCodePoints(from8, 32));
    if (from8) expectConversion<Utf32String, Utf8String>(convertToUtf32String, utf8, fromCodePoints(from8, 32));
    expectConversion<Utf32String, Utf16String>(convertToUtf32String, utf16, fromCodePoints(from16, 32));

    // A refused conversion leaves its source as it was.
    if (units(bytes) != byteUnits || units(utf8) != utf8Units || units(utf16) != widen(t.utf16) ||
        units(utf32) != t.utf32)
        fail();

    // There and back: canonical text without surrogate code points comes
    // back as it was.
    if (from8 && !hasSurrogates(*from8) && encodeUtf8(*from8) == t.bytes) {
        if (encodeUtf16(*from8)) {
            if (units(convertToUtf8String(convertToUtf16String(utf8))) != byteUnits) fail();
        }
        if (units(convertToUtf8String(convertToUtf32String(utf8))) != byteUnits) fail();
    }
    if (from16 && !hasSurrogates(*from16)) {
        if (units(convertToUtf16String(convertToUtf8String(utf16))) != widen(t.utf16)) fail();
        if (units(convertToUtf16String(convertToUtf32String(utf16))) != widen(t.utf16)) fail();
    }
    if (from32 && !hasSurrogates(*from32)) {
        if (units(convertToUtf32String(convertToUtf8String(utf32))) != t.utf32) fail();
        if (encodeUtf16(*from32)) {
            if (units(convertToUtf32String(convertToUtf16String(utf32))) != t.utf32) fail();
        }
    }

    // Characters: code points for UTF-8 and UTF-16, units for the others.
    unsigned long long characters = 0;
    Raised raised = Raised::Nothing;
    if (from8) {
        raised = raisedBy([&] { characters = utf8.length(); });
        if (raised != Raised::Nothing || characters != from8->size()) fail();
    }
    raised = raisedBy([&] { characters = utf16.length(); });
    if (from16 ? (raised != Raised::Nothing || characters != from16->size()) : raised != Raised::LibraryError) fail();
    if (bytes.length() != t.bytes.size() || utf32.length() != t.utf32.size()) fail();
}

// --- set and append ---------------------------------------------------------

template <class Handle>
Handle newString(StringEncoding::type encoding, StringStorage::type storage, unsigned short fixedLength) {
    DataSpecificationBuilder<16> builder;
    builder.setEncoding(encoding).setStorage(storage);
    if (storage != StringStorage::Variable) builder.setFixedLength(fixedLength);
    const boost::intrusive_ptr<DataSpecification> spec = builder.build(DataSpecificationLevel::Access);
    using Adaptor = std::remove_pointer_t<decltype(std::declval<Handle>().adaptor())>;
    // The string keeps its specification alive.
    return Handle(dynamic_cast<Adaptor*>(
        vela::data_store::transient::TransientDataStore::instance().createAdaptor(spec.get())));
}

// One change of a string: what the change gives when it converts (nullopt
// when the text must be refused as invalid), and the change itself.
struct Change {
    std::optional<std::u32string> text;  // the text in the string's units
    bool byteOverflow = false;           // a wide unit above 255 into bytes
    std::function<void(bool append)> apply;
};

template <class Handle>
void checkChanges(Handle& s, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        for (bool append : {false, true}) {
            const std::optional<std::u32string> before = contents(s);
            int number = 0;
            const Raised raised = raisedBy([&] { change.apply(append); }, &number);
            if (!change.text || change.byteOverflow) {
                const bool right = change.byteOverflow
                                       ? raised == Raised::LibraryError && number == DataError::CharacterOverflow.number()
                                       : raised == Raised::InvalidText;
                if (!right || contents(s) != before) fail();
                continue;
            }
            const std::u32string wanted = (append ? before.value_or(std::u32string()) : std::u32string()) + *change.text;
            const unsigned long long capacity = s.fixedCapacity();
            if (capacity != 0 && wanted.size() > capacity) {
                if (raised != Raised::LibraryError || number != DataError::FixedStringOverflow.number()) fail();
                if (contents(s) != before) fail();
                continue;
            }
            if (raised != Raised::Nothing || units(s) != wanted) fail();
        }
    }
}

void checkSetAndAppend(const Texts& t, StringStorage::type storage, unsigned short fixedLength) {
    const std::u32string wideUnits = widen(t.wide);
    const auto fromWide = decodeUtf16(wideUnits);
    {
        auto s = newString<ByteString>(StringEncoding::Byte, storage, fixedLength);
        Change wide{wideUnits, false, [&](bool a) { a ? s.append(t.wide.c_str()) : s.set(t.wide.c_str()); }};
        for (char32_t unit : wideUnits)
            if (unit > 255) wide.byteOverflow = true;
        checkChanges(s, {{widen(t.bytes), false, [&](bool a) { a ? s.append(t.bytes.c_str()) : s.set(t.bytes.c_str()); }},
                         wide});
    }
    {
        auto s = newString<Utf8String>(StringEncoding::Utf8, storage, fixedLength);
        std::optional<std::u32string> wide;
        if (fromWide) wide = widen(encodeUtf8(*fromWide));
        std::optional<std::u32string> narrow;
        if (decodeUtf8(t.bytes)) narrow = widen(t.bytes);
        checkChanges(s, {{narrow, false, [&](bool a) { a ? s.append(t.bytes.c_str()) : s.set(t.bytes.c_str()); }},
                         {wide, false, [&](bool a) { a ? s.append(t.wide.c_str()) : s.set(t.wide.c_str()); }}});
    }
    {
        auto s = newString<Utf16String>(StringEncoding::Utf16, storage, fixedLength);
        checkChanges(s, {{widen(t.utf16), false, [&](bool a) { a ? s.append(t.utf16.c_str()) : s.set(t.utf16.c_str()); }},
                         {signWidened(t.bytes, true), false,
                          [&](bool a) { a ? s.append(t.bytes.c_str()) : s.set(t.bytes.c_str()); }}});
    }
    {
        auto s = newString<Utf32String>(StringEncoding::Utf32, storage, fixedLength);
        checkChanges(s, {{t.utf32, false, [&](bool a) { a ? s.append(t.utf32.c_str()) : s.set(t.utf32.c_str()); }},
                         {signWidened(t.bytes, false), false,
                          [&](bool a) { a ? s.append(t.bytes.c_str()) : s.set(t.bytes.c_str()); }},
                         {fromWide, false, [&](bool a) { a ? s.append(t.wide.c_str()) : s.set(t.wide.c_str()); }}});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the storage of the strings that are set and
    // appended to, and the fixed length of a fixed one. (One storage per
    // input: a refusal raises an error with its stack trace, which is slow.)
    const StringStorage::type storages[] = {StringStorage::Variable, StringStorage::Fixed, StringStorage::Optimized};
    const StringStorage::type storage = storages[data[0] % 3];
    const unsigned short fixedLength = static_cast<unsigned short>(1 + (data[0] / 3) % 64);
    const Texts t = textsOf(data + 1, size - 1);
    checkConversions(t);
    checkSetAndAppend(t, storage, fixedLength);
    return 0;
}
