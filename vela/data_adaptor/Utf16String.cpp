/*
 * Implements the parts of a UTF-16 string that do not depend on its storage. Each set and append
 * goes through detail::changeText, which checks a change that is to be announced, raises the
 * events and runs the setImpl or appendImpl that matches the text's type. setEqualTo ends in set,
 * so it follows the same path.
 */
#include "vela/data_adaptor/Utf16String.h"

#include "vela/data/DataError.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/detail/StringAssignment.h"
#include "vela/data_adaptor/detail/StringChange.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {

Utf16String::Utf16String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

Utf16String::~Utf16String() = default;

const char* Utf16String::typeName() const { return "vela::data_adaptor::Utf16String"; }

namespace {

// The one code point of a UTF-16 text that holds exactly one (a surrogate
// pair counting once), or false.
bool singleCodePoint(const char16_t* text, char32_t& codePoint) {
    if (text == nullptr || text[0] == 0) return false;
    const int length = data::codec::utf16Decode(text, codePoint);
    return length != 99 && text[length] == 0;
}

}  // namespace

void Utf16String::set(const char16_t* text) {
    detail::changeText(this, raisesChangeEvents(), text, false, detail::RequireUnits(), [&] { setImpl(text); });
}

void Utf16String::set(const char* text) {
    detail::changeText(this, raisesChangeEvents(), text, false, detail::RequireUnits(), [&] { setImpl(text); });
}

void Utf16String::append(const char16_t* text) {
    // Returns before changeText, which would raise the events even for a null text.
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, detail::RequireUnits(), [&] { appendImpl(text); });
}

void Utf16String::append(const char* text) {
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, detail::RequireUnits(), [&] { appendImpl(text); });
}

int Utf16String::compare(const Adaptor& other) const {
    // Surrogates make the two orders differ: U+1F600 starts with unit 0xD83D and so orders before
    // U+FF21 in another UTF-16 string, but after it in a UTF-8 string, where whole code points are
    // compared.
    return detail::compareWithString<char16_t>(*this, other, data::StringEncoding::Utf16);
}

int Utf16String::compare(char character) const {
    // Going through signed char gives the same result whether or not plain char is signed: byte
    // 0xE9 becomes -23, then 0xFFE9.
    return compare(static_cast<char16_t>(static_cast<short>(static_cast<signed char>(character))));
}

int Utf16String::compare(char16_t character) const { return compare(static_cast<char32_t>(character)); }

int Utf16String::compare(char32_t character) const {
    return detail::compareWithCodePoint(*this, character, singleCodePoint);
}

void Utf16String::setEqualTo(const Adaptor& other) {
    // A string set to itself passes its own buffer to setImpl, because contents of the same
    // encoding are not copied first.
    detail::setEqualToString<Utf16String, data::Utf16String>(*this, other, data::StringEncoding::Utf16, "Utf16String",
        [](auto source) { return data::convertToUtf16String(source); });
}

Sequence* Utf16String::characters() { return new StringSequence<Utf16String>(this); }

}  // namespace data_adaptor
}  // namespace vela
