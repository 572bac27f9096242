#include "vela/data/strings/StringConversion.h"

#include <cstring>

#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/StringFactory.h"
#include "vela/data_store/transient/TransientString.h"

namespace vela {
namespace data {

namespace {

// The buffer of a new transient string made room for with reserve(), which
// the conversion fills in place.
template <class Unit, class Handle>
Unit* bufferOf(Handle& string, std::size_t units) {
    string.reserve(units);
    return const_cast<Unit*>(string.get());
}

bool hasHighBytes(const char* text) {
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        if (*p >= 0x80) return true;
    return false;
}

template <class Unit>
ByteString asciiByteString(const Unit* text) {
    if (!codec::isAscii(text)) return ByteString();
    ByteString result = createByteString();
    const std::size_t units = text != nullptr ? std::char_traits<Unit>::length(text) : 0;
    codec::convertAscii(text, units, bufferOf<char>(result, units));
    return result;
}

// Up to this many UTF-16 units, the room for the worst case of a conversion
// into UTF-8 is cut down in place; a longer text is copied out of it.
constexpr std::size_t kOnePassLimit = 64 * 1024;

// The new string's room for the worst case of a conversion, which the
// conversion fills in place.
template <class Unit, class Handle>
Unit* worstCaseRoom(Handle& string, std::size_t units) {
    string.reserve(units);
    return const_cast<Unit*>(string.get());
}

// Gives back what the conversion did not need. The strings of the factory
// functions are transient strings of variable storage.
template <class Kind, class Handle>
void shrink(Handle& string, std::size_t units) {
    if (auto* transient = dynamic_cast<data_store::transient::TransientStringBase<Kind, 2>*>(string.adaptor()))
        transient->shrinkTo(units);
}

// UTF-8 (or byte text) into a new UTF-16 or UTF-32 string: one validating
// pass into room for the worst case, which a rejected text never leaves.
template <class Unit, class Kind, class Result>
Result fromUtf8(const char* text, Result result) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    Unit* out = worstCaseRoom<Unit>(result, codec::utf8WorstCase(length));
    std::size_t written = 0;
    if (!codec::transcodeUtf8(text != nullptr ? text : "", length, out, written)) codec::throwInvalidUtf8();
    shrink<Kind>(result, written);
    return result;
}

}  // namespace

ByteString convertToByteString(Utf8String source) {
    const char* text = source.get();
    if (text != nullptr && hasHighBytes(text)) return ByteString();
    ByteString result = createByteString();
    if (text != nullptr) result.set(text);
    return result;
}

ByteString convertToByteString(Utf16String source) { return asciiByteString(source.get()); }

ByteString convertToByteString(Utf32String source) { return asciiByteString(source.get()); }

Utf8String convertToUtf8String(ByteString source) {
    const char* text = source.get();
    Utf8String result = createUtf8String();
    if (text != nullptr) result.set(text);
    return result;
}

Utf8String convertToUtf8String(Utf16String source) {
    const char16_t* text = source.get();
    const std::size_t length = text != nullptr ? codec::detail::lengthOf(text) : 0;
    Utf8String result = createUtf8String();
    char* out = worstCaseRoom<char>(result, codec::utf16WorstCase(length));
    std::size_t written = 0;
    if (!codec::transcodeUtf16ToUtf8(text != nullptr ? text : u"", length, out, written))
        codec::throwInvalidUtf16();
    if (length > kOnePassLimit) {
        // Room for the worst case of a long text is mapped memory; cutting
        // it down in place would leave the allocator mapping such room
        // afresh at every call. A copy of exactly the text lets it keep the
        // room for the next one.
        Utf8String exact = createUtf8String();
        std::memcpy(worstCaseRoom<char>(exact, written), out, written + 1);
        return exact;
    }
    shrink<data_adaptor::Utf8String>(result, written);
    return result;
}

Utf8String convertToUtf8String(Utf32String source) {
    const char32_t* text = source.get();
    const codec::Measure measure = codec::measureUtf32(text, false);
    if (!measure.valid) codec::throwInvalidUtf32();
    Utf8String result = createUtf8String();
    char* out = bufferOf<char>(result, measure.targetUnits);
    if (measure.sourceUnits != 0) codec::convertUtf32ToUtf8(text, measure, out);
    return result;
}

Utf16String convertToUtf16String(ByteString source) {
    const char* text = source.get();
    return fromUtf8<char16_t, data_adaptor::Utf16String>(text, createUtf16String());
}

Utf16String convertToUtf16String(Utf8String source) {
    const char* text = source.get();
    return fromUtf8<char16_t, data_adaptor::Utf16String>(text, createUtf16String());
}

Utf16String convertToUtf16String(Utf32String source) {
    const char32_t* text = source.get();
    const codec::Measure measure = codec::measureUtf32(text, true);
    if (!measure.valid) codec::throwInvalidUtf32();
    Utf16String result = createUtf16String();
    char16_t* out = bufferOf<char16_t>(result, measure.targetUnits);
    if (measure.sourceUnits != 0) codec::convertUtf32ToUtf16(text, measure, out);
    return result;
}

Utf32String convertToUtf32String(ByteString source) {
    const char* text = source.get();
    return fromUtf8<char32_t, data_adaptor::Utf32String>(text, createUtf32String());
}

Utf32String convertToUtf32String(Utf8String source) {
    const char* text = source.get();
    return fromUtf8<char32_t, data_adaptor::Utf32String>(text, createUtf32String());
}

Utf32String convertToUtf32String(Utf16String source) {
    const char16_t* text = source.get();
    const codec::Measure measure = codec::measureUtf16(text, true);
    if (!measure.valid) codec::throwInvalidUtf16();
    Utf32String result = createUtf32String();
    char32_t* out = bufferOf<char32_t>(result, measure.targetUnits);
    if (measure.sourceUnits != 0) codec::convertUtf16ToUtf32(text, measure, out);
    return result;
}

}  // namespace data
}  // namespace vela
