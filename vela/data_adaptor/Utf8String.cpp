/*
 * Implements the storage-independent parts of a UTF-8 string. Text given to set or append is
 * checked in changeText when the change is to be announced, then handed to the concrete string's
 * setImpl or appendImpl between the events. Comparison works on raw bytes against UTF-8 and byte
 * strings, and on decoded characters against the other kinds.
 */
#include "vela/data_adaptor/Utf8String.h"

#include "vela/data/DataError.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/detail/StringAssignment.h"
#include "vela/data_adaptor/detail/StringChange.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {

Utf8String::Utf8String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

Utf8String::~Utf8String() = default;

const char* Utf8String::typeName() const { return "vela::data_adaptor::Utf8String"; }

namespace {

// The checks of a change through UTF-8 text, made before it is announced:
// well-formed, and the room its units take.
struct RequireUtf8 {
    void operator()(const String& string, const char* text, bool appending) const {
        // requireUtf8 runs first and supplies the unit count, so malformed text is reported before
        // a lack of room.
        detail::requireRoom(string, data::codec::requireUtf8(text), appending);
    }
};

// The one code point of a UTF-8 text that holds exactly one, or false.
bool singleCodePoint(const char* text, char32_t& codePoint) {
    if (text == nullptr || text[0] == 0) return false;
    const int length = data::codec::utf8Decode(text, codePoint);
    // The length test guards the index. "é" is the bytes C3 A9: length is 2 and text[2] is the
    // terminator, so it is a single character; with "éa" text[2] is 'a' and the answer is false.
    return length > 0 && text[length] == 0;
}

}  // namespace

void Utf8String::set(const char* text) {
    detail::changeText(this, raisesChangeEvents(), text, false, RequireUtf8(), [&] { setImpl(text); });
}

void Utf8String::set(const wchar_t* text) {
    // Room is counted in UTF-8 bytes after conversion: the single unit U+20AC needs three.
    detail::changeText(this, raisesChangeEvents(), text, false, detail::RequireUtf16<false>(), [&] { setImpl(text); });
}

void Utf8String::append(const char* text) {
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, RequireUtf8(), [&] { appendImpl(text); });
}

void Utf8String::append(const wchar_t* text) {
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, detail::RequireUtf16<false>(),
                       [&] { appendImpl(text); });
}

int Utf8String::compare(const Adaptor& other) const {
    const String& string = detail::requireString(other, *this);
    const data::StringEncoding::type encoding = detail::encodingOf(string);
    if (encoding == data::StringEncoding::Utf8) {
        // Bytes compare as signed values, so "é", starting with 0xC3 or -61, orders before "a" at
        // 97. Against a UTF-16 or UTF-32 string the code points decide, and 0xE9 orders after
        // 0x61.
        if (const auto* utf8 = dynamic_cast<const Utf8String*>(&string))
            return detail::compareUnits<signed char>(getImpl(), utf8->getImpl());
    } else if (encoding == data::StringEncoding::Byte) {
        // Byte strings share the char unit, so they are compared without decoding, which the
        // shared compareWithString would not do for them.
        if (const auto* bytes = dynamic_cast<const ByteString*>(&string))
            return detail::compareUnits<signed char>(getImpl(), bytes->getImpl());
    }
    return detail::compareCharacters(*this, string);
}

int Utf8String::compare(char character) const {
    // Widens with the sign to 16 bits: byte 0xE9 becomes 0xFFE9, so a string holding U+00E9
    // answers 233 - 65513 = -65280, not 0.
    return compare(static_cast<char16_t>(static_cast<short>(static_cast<signed char>(character))));
}

int Utf8String::compare(char16_t character) const { return compare(static_cast<char32_t>(character)); }

int Utf8String::compare(char32_t character) const {
    // A null string gives -1. An empty one gives 1 against 'a' but -1 against U+1F600, because
    // above 0xFFFF size() decides when there is no single character.
    return detail::compareWithCodePoint(*this, character, singleCodePoint);
}

void Utf8String::setEqualTo(const Adaptor& other) {
    detail::setEqualToString<Utf8String, data::Utf8String>(*this, other, data::StringEncoding::Utf8, "Utf8String",
        [](auto source) { return data::convertToUtf8String(source); });
}

Sequence* Utf8String::characters() { return new StringSequence<Utf8String>(this); }

}  // namespace data_adaptor
}  // namespace vela
