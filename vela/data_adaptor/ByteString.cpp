#include "vela/data_adaptor/ByteString.h"

#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/detail/StringAssignment.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {

ByteString::ByteString(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

ByteString::~ByteString() = default;

const char* ByteString::typeName() const { return "vela::data_adaptor::ByteString"; }

namespace {

// The checks of a change through wchar_t text, made before it is announced.
void requireBytes(const ByteString& string, const wchar_t* text, bool appending) {
    std::size_t units = 0;
    for (const wchar_t* p = text; *p != 0; ++p, ++units)
        if (static_cast<unsigned long>(*p) > 255) data::report(data::DataError::CharacterOverflow);
    detail::requireRoom(string, units, appending);
}

}  // namespace

void ByteString::set(const char* text) {
    const bool raise = raisesChangeEvents();
    if (raise && text != nullptr) detail::requireRoom(*this, detail::unitsOf(text), false);
    detail::StringChangeEvents events(this, raise);
    setImpl(text);
    events.changed();
}

void ByteString::set(const wchar_t* text) {
    const bool raise = raisesChangeEvents();
    if (raise && text != nullptr) requireBytes(*this, text, false);
    detail::StringChangeEvents events(this, raise);
    setImpl(text);
    events.changed();
}

void ByteString::append(const char* text) {
    if (text == nullptr) return;
    const bool raise = raisesChangeEvents();
    if (raise) detail::requireRoom(*this, detail::unitsOf(text), true);
    detail::StringChangeEvents events(this, raise);
    appendImpl(text);
    events.changed();
}

void ByteString::append(const wchar_t* text) {
    if (text == nullptr) return;
    const bool raise = raisesChangeEvents();
    if (raise) requireBytes(*this, text, true);
    detail::StringChangeEvents events(this, raise);
    appendImpl(text);
    events.changed();
}

int ByteString::compare(const Adaptor& other) const {
    const String& string = detail::requireString(other, *this);
    if (detail::encodingOf(string) == data::StringEncoding::Byte) {
        if (const auto* bytes = dynamic_cast<const ByteString*>(&string))
            return detail::compareUnits<signed char>(getImpl(), bytes->getImpl());
    }
    return detail::compareCharacters(*this, string);
}

int ByteString::compare(char character) const {
    if (isNull()) return -1;
    const char* text = getImpl();
    if (text[0] == 0 || text[1] != 0) return 1;
    return static_cast<signed char>(text[0]) - static_cast<signed char>(character);
}

int ByteString::compare(char16_t character) const {
    if (character <= 0x7F) return compare(static_cast<char>(character));
    if (isNull()) return -1;
    return size() >= 2 ? 1 : -1;
}

int ByteString::compare(char32_t character) const {
    if (character <= 0x7F) return compare(static_cast<char>(character));
    if (isNull()) return -1;
    return size() >= 2 ? 1 : -1;
}

void ByteString::setEqualTo(const Adaptor& other) {
    const String& string = detail::requireString(other, *this);
    const data::StringEncoding::type encoding = detail::encodingOf(string);
    if (!detail::isStringEncoding(encoding)) return;
    if (encoding == data::StringEncoding::Byte) {
        set(detail::handleOn<ByteString, data::ByteString>(string, *this).adaptor()->getImpl());
        return;
    }
    const auto byteString = detail::convertByEncoding<data::ByteString>(string, *this, [](auto source) {
        if constexpr (std::is_same<decltype(source), data::ByteString>::value)
            return source;
        else
            return data::convertToByteString(source);
    });
    if (!byteString) data::report(data::DataError::NullAdaptor, "ByteString");
    set(byteString.get());
}

Sequence* ByteString::characters() { return new StringSequence<ByteString>(this); }

}  // namespace data_adaptor
}  // namespace vela
