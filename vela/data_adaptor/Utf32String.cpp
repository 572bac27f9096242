#include "vela/data_adaptor/Utf32String.h"

#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/detail/StringAssignment.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {

Utf32String::Utf32String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

Utf32String::~Utf32String() = default;

const char* Utf32String::typeName() const { return "vela::data_adaptor::Utf32String"; }

namespace {

// The checks of a change through UTF-16 text, made before it is announced.
void requireUtf16(const Utf32String& string, const wchar_t* text, bool appending) {
    const data::codec::Measure measure = data::codec::measureUtf16(text, true);
    if (!measure.valid) data::codec::throwInvalidUtf16();
    detail::requireRoom(string, measure.targetUnits, appending);
}

}  // namespace

void Utf32String::set(const char32_t* text) {
    const bool raise = raisesChangeEvents();
    if (raise && text != nullptr) detail::requireRoom(*this, detail::unitsOf(text), false);
    detail::StringChangeEvents events(this, raise);
    setImpl(text);
    events.changed();
}

void Utf32String::set(const char* text) {
    const bool raise = raisesChangeEvents();
    if (raise && text != nullptr) detail::requireRoom(*this, detail::unitsOf(text), false);
    detail::StringChangeEvents events(this, raise);
    setImpl(text);
    events.changed();
}

void Utf32String::set(const wchar_t* text) {
    const bool raise = raisesChangeEvents();
    if (raise && text != nullptr) requireUtf16(*this, text, false);
    detail::StringChangeEvents events(this, raise);
    setImpl(text);
    events.changed();
}

void Utf32String::append(const char32_t* text) {
    if (text == nullptr) return;
    const bool raise = raisesChangeEvents();
    if (raise) detail::requireRoom(*this, detail::unitsOf(text), true);
    detail::StringChangeEvents events(this, raise);
    appendImpl(text);
    events.changed();
}

void Utf32String::append(const char* text) {
    if (text == nullptr) return;
    const bool raise = raisesChangeEvents();
    if (raise) detail::requireRoom(*this, detail::unitsOf(text), true);
    detail::StringChangeEvents events(this, raise);
    appendImpl(text);
    events.changed();
}

void Utf32String::append(const wchar_t* text) {
    if (text == nullptr) return;
    const bool raise = raisesChangeEvents();
    if (raise) requireUtf16(*this, text, true);
    detail::StringChangeEvents events(this, raise);
    appendImpl(text);
    events.changed();
}

int Utf32String::compare(const Adaptor& other) const {
    const String& string = detail::requireString(other, *this);
    if (detail::encodingOf(string) == data::StringEncoding::Utf32) {
        if (const auto* utf32 = dynamic_cast<const Utf32String*>(&string))
            return detail::compareUnits<char32_t>(getImpl(), utf32->getImpl());
    }
    return detail::compareCharacters(*this, string);
}

int Utf32String::compare(char character) const {
    return compare(static_cast<char32_t>(static_cast<int>(static_cast<signed char>(character))));
}

int Utf32String::compare(char16_t character) const { return compare(static_cast<char32_t>(character)); }

int Utf32String::compare(char32_t character) const {
    if (isNull()) return -1;
    const char32_t* text = getImpl();
    if (text[0] == 0 || text[1] != 0) return 1;
    // The difference in 32 bits, as it stands.
    return static_cast<int>(static_cast<unsigned int>(text[0]) - static_cast<unsigned int>(character));
}

void Utf32String::setEqualTo(const Adaptor& other) {
    const String& string = detail::requireString(other, *this);
    const data::StringEncoding::type encoding = detail::encodingOf(string);
    if (!detail::isStringEncoding(encoding)) return;
    if (encoding == data::StringEncoding::Utf32) {
        set(detail::handleOn<Utf32String, data::Utf32String>(string, *this).adaptor()->getImpl());
        return;
    }
    const auto converted = detail::convertByEncoding<data::Utf32String>(string, *this, [](auto source) {
        if constexpr (std::is_same<decltype(source), data::Utf32String>::value)
            return source;
        else
            return data::convertToUtf32String(source);
    });
    if (!converted) data::report(data::DataError::NullAdaptor, "Utf32String");
    set(converted.get());
}

Sequence* Utf32String::characters() { return new StringSequence<Utf32String>(this); }

}  // namespace data_adaptor
}  // namespace vela
