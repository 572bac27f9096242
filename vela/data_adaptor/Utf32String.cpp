/*
 * Implements the storage-independent parts of a UTF-32 string, whose units are whole characters,
 * so no decoding is needed to compare it with a single one. Changes run through detail::changeText
 * around the concrete string's setImpl or appendImpl, and setEqualTo joins that path through set.
 */
#include "vela/data_adaptor/Utf32String.h"

#include "vela/data/DataError.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/detail/StringAssignment.h"
#include "vela/data_adaptor/detail/StringChange.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {

Utf32String::Utf32String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

Utf32String::~Utf32String() = default;

const char* Utf32String::typeName() const { return "vela::data_adaptor::Utf32String"; }

void Utf32String::set(const char32_t* text) {
    detail::changeText(this, raisesChangeEvents(), text, false, detail::RequireUnits(), [&] { setImpl(text); });
}

void Utf32String::set(const char* text) {
    detail::changeText(this, raisesChangeEvents(), text, false, detail::RequireUnits(), [&] { setImpl(text); });
}

void Utf32String::set(const wchar_t* text) {
    // The text is measured as UTF-16 but the room is counted in UTF-32 units: a letter followed by
    // a surrogate pair is three units here and needs room for two.
    detail::changeText(this, raisesChangeEvents(), text, false, detail::RequireUtf16<true>(), [&] { setImpl(text); });
}

void Utf32String::append(const char32_t* text) {
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, detail::RequireUnits(), [&] { appendImpl(text); });
}

void Utf32String::append(const char* text) {
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, detail::RequireUnits(), [&] { appendImpl(text); });
}

void Utf32String::append(const wchar_t* text) {
    // A null append must stop here, since changeText raises its events whatever the text is.
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, detail::RequireUtf16<true>(), [&] { appendImpl(text); });
}

int Utf32String::compare(const Adaptor& other) const {
    return detail::compareWithString<char32_t>(*this, other, data::StringEncoding::Utf32);
}

int Utf32String::compare(char character) const {
    // The sign is extended to the full 32 bits: byte 0xE9 becomes 0xFFFFFFE9, so a string holding
    // just U+00E9 does not equal it and answers 0xE9 - 0xFFFFFFE9, which wraps to 256.
    return compare(static_cast<char32_t>(static_cast<int>(static_cast<signed char>(character))));
}

int Utf32String::compare(char16_t character) const { return compare(static_cast<char32_t>(character)); }

int Utf32String::compare(char32_t character) const {
    // Must come before the units are read, as a null string has no contents to look at.
    if (isNull()) return -1;
    const char32_t* text = getImpl();
    // text[1] is read only once text[0] is known not to be the terminator. An empty string and one
    // of two or more characters both order after any character, so "ab" against 'z' gives 1, while
    // "a" against 'c' goes on to give -2.
    if (text[0] == 0 || text[1] != 0) return 1;
    // The difference in 32 bits, as it stands.
    return static_cast<int>(static_cast<unsigned int>(text[0]) - static_cast<unsigned int>(character));
}

void Utf32String::setEqualTo(const Adaptor& other) {
    detail::setEqualToString<Utf32String, data::Utf32String>(*this, other, data::StringEncoding::Utf32, "Utf32String",
        [](auto source) { return data::convertToUtf32String(source); });
}

Sequence* Utf32String::characters() { return new StringSequence<Utf32String>(this); }

}  // namespace data_adaptor
}  // namespace vela
