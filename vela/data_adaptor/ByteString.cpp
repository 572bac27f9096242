/*
 * Provides checked, event-raising changes, ordering and conversion for byte strings, on top of the
 * storage a subclass implements. Each public change hands changeText a check and a lambda holding
 * the raw setImpl or appendImpl call. The single-character comparisons read the contents directly,
 * the wider ones passing ASCII down to the char version.
 */
#include "vela/data_adaptor/ByteString.h"

#include "vela/data/DataError.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/detail/StringAssignment.h"
#include "vela/data_adaptor/detail/StringChange.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {

ByteString::ByteString(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

ByteString::~ByteString() = default;

const char* ByteString::typeName() const { return "vela::data_adaptor::ByteString"; }

namespace {

// The checks of a change through wchar_t text, made before it is announced.
struct RequireBytes {
    void operator()(const String& string, const wchar_t* text, bool appending) const {
        std::size_t units = 0;
        // The cast turns a negative wchar_t unit into a huge value, so it is refused like any unit
        // above 255; 128 to 255 pass.
        for (const wchar_t* p = text; *p != 0; ++p, ++units)
            if (static_cast<unsigned long>(*p) > 255) data::report(data::DataError::CharacterOverflow);
        detail::requireRoom(string, units, appending);
    }
};

}  // namespace

void ByteString::set(const char* text) {
    detail::changeText(this, raisesChangeEvents(), text, false, detail::RequireUnits(), [&] { setImpl(text); });
}

void ByteString::set(const wchar_t* text) {
    detail::changeText(this, raisesChangeEvents(), text, false, RequireBytes(), [&] { setImpl(text); });
}

void ByteString::append(const char* text) {
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, detail::RequireUnits(), [&] { appendImpl(text); });
}

void ByteString::append(const wchar_t* text) {
    if (text == nullptr) return;
    detail::changeText(this, raisesChangeEvents(), text, true, RequireBytes(), [&] { appendImpl(text); });
}

int ByteString::compare(const Adaptor& other) const {
    return detail::compareWithString<signed char>(*this, other, data::StringEncoding::Byte);
}

int ByteString::compare(char character) const {
    if (isNull()) return -1;
    const char* text = getImpl();
    if (text[0] == 0 || text[1] != 0) return 1;
    // Bytes count as signed: 0x80 is -128, so against 'A' (65) the result is -193.
    return static_cast<signed char>(text[0]) - static_cast<signed char>(character);
}

int ByteString::compare(char16_t character) const {
    if (character <= 0x7F) return compare(static_cast<char>(character));
    if (isNull()) return -1;
    // Zero cannot result here: the single byte 0xE9 against U+00E9 gives -1, as does an empty
    // string.
    return size() >= 2 ? 1 : -1;
}

int ByteString::compare(char32_t character) const {
    // The range test must precede the cast: 0x10041 narrowed to char would pass for 'A'.
    if (character <= 0x7F) return compare(static_cast<char>(character));
    if (isNull()) return -1;
    return size() >= 2 ? 1 : -1;
}

void ByteString::setEqualTo(const Adaptor& other) {
    detail::setEqualToString<ByteString, data::ByteString>(*this, other, data::StringEncoding::Byte, "ByteString",
        [](auto source) { return data::convertToByteString(source); });
}

// The sequence starts with no references, so a caller that never takes one leaks it.
Sequence* ByteString::characters() { return new StringSequence<ByteString>(this); }

}  // namespace data_adaptor
}  // namespace vela
