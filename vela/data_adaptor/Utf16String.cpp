#include "vela/data_adaptor/Utf16String.h"

#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/detail/StringAssignment.h"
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
    const bool raise = raisesChangeEvents();
    if (raise && text != nullptr) detail::requireRoom(*this, detail::unitsOf(text), false);
    detail::StringChangeEvents events(this, raise);
    setImpl(text);
    events.changed();
}

void Utf16String::set(const char* text) {
    const bool raise = raisesChangeEvents();
    if (raise && text != nullptr) detail::requireRoom(*this, detail::unitsOf(text), false);
    detail::StringChangeEvents events(this, raise);
    setImpl(text);
    events.changed();
}

void Utf16String::append(const char16_t* text) {
    if (text == nullptr) return;
    const bool raise = raisesChangeEvents();
    if (raise) detail::requireRoom(*this, detail::unitsOf(text), true);
    detail::StringChangeEvents events(this, raise);
    appendImpl(text);
    events.changed();
}

void Utf16String::append(const char* text) {
    if (text == nullptr) return;
    const bool raise = raisesChangeEvents();
    if (raise) detail::requireRoom(*this, detail::unitsOf(text), true);
    detail::StringChangeEvents events(this, raise);
    appendImpl(text);
    events.changed();
}

int Utf16String::compare(const Adaptor& other) const {
    const String& string = detail::requireString(other, *this);
    if (detail::encodingOf(string) == data::StringEncoding::Utf16) {
        if (const auto* utf16 = dynamic_cast<const Utf16String*>(&string))
            return detail::compareUnits<char16_t>(getImpl(), utf16->getImpl());
    }
    return detail::compareCharacters(*this, string);
}

int Utf16String::compare(char character) const {
    return compare(static_cast<char16_t>(static_cast<short>(static_cast<signed char>(character))));
}

int Utf16String::compare(char16_t character) const { return compare(static_cast<char32_t>(character)); }

int Utf16String::compare(char32_t character) const {
    if (isNull()) return -1;
    // A string of exactly one character compares as that code point, also
    // one above 0xFFFF held as a pair; any longer (or empty) string orders
    // after.
    char32_t codePoint = 0;
    if (singleCodePoint(getImpl(), codePoint))
        return static_cast<int>(codePoint) - static_cast<int>(character);
    if (character <= 0xFFFF) return 1;
    return size() >= 2 ? 1 : -1;
}

void Utf16String::setEqualTo(const Adaptor& other) {
    const String& string = detail::requireString(other, *this);
    const data::StringEncoding::type encoding = detail::encodingOf(string);
    if (!detail::isStringEncoding(encoding)) return;
    if (encoding == data::StringEncoding::Utf16) {
        set(detail::handleOn<Utf16String, data::Utf16String>(string, *this).adaptor()->getImpl());
        return;
    }
    const auto converted = detail::convertByEncoding<data::Utf16String>(string, *this, [](auto source) {
        if constexpr (std::is_same<decltype(source), data::Utf16String>::value)
            return source;
        else
            return data::convertToUtf16String(source);
    });
    if (!converted) data::report(data::DataError::NullAdaptor, "Utf16String");
    set(converted.get());
}

Sequence* Utf16String::characters() { return new StringSequence<Utf16String>(this); }

}  // namespace data_adaptor
}  // namespace vela
