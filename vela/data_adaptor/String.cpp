/*
 * Carries what the string kinds share: clearing between change events, the capacity check for
 * fixed storage and a comparison that works across encodings. clear() lets StringChangeEvents
 * announce the change on either side of clearImpl(). compareCharacters() draws characters from two
 * CharacterCursors in step, so texts of different encodings compare without converting either one.
 * requireRoom() changes nothing itself; it only reports.
 */
#include "vela/data_adaptor/String.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_adaptor/detail/StringOperations.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace data_adaptor {

String::String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore) {}

String::~String() = default;

bool String::raisesChangeEvents() const {
    const data_store::DataStoreAdaptor* store = dataStoreAdaptor();
    return store != nullptr && !store->isTransient();
}

void String::clear() {
    // Construction raises "changing", so this has to come before clearImpl(); changed() follows
    // once the contents are empty.
    detail::StringChangeEvents events(this, raisesChangeEvents());
    clearImpl();
    events.changed();
}

namespace detail {

// The decision is taken once and kept in raise_, so both events are raised or neither is.
StringChangeEvents::StringChangeEvents(String* string, bool raise) : string_(string), raise_(raise) {
    if (raise_) data::ObjectEventBroadcaster::onAttributeValueChanging(string_);
}

void StringChangeEvents::changed() {
    if (raise_) data::ObjectEventBroadcaster::onAttributeValueChanged(string_);
}

void requireRoom(const String& string, std::size_t units, bool appending) {
    const data::DataSpecification* spec = string.specification(false);
    // Only fixed storage has a limit to enforce; other strings, and those without a specification,
    // pass unchecked.
    if (spec == nullptr || spec->storage() != data::StringStorage::Fixed) return;
    const unsigned long long most = string.fixedCapacity();
    // With a capacity of 10 and 7 units held, appending 4 wants 11 and is reported, while
    // replacing the contents with 10 just fits.
    const unsigned long long wanted = units + (appending ? string.size() : 0);
    if (wanted > most) data::report(data::DataError::FixedStringOverflow, static_cast<int>(most));
}

namespace {

// A walk over the characters of any string kind, decoding as its
// characters() sequence does.
class CharacterCursor {
public:
    // Keeps bare pointers into the string's contents, so the string must stay unchanged during the
    // walk. A string of no known kind leaves Kind::None and reads as empty.
    explicit CharacterCursor(const String& string) {
        if (const auto* bytes = dynamic_cast<const ByteString*>(&string)) {
            kind_ = Kind::Byte;
            narrow_ = bytes->getImpl();
        } else if (const auto* utf8 = dynamic_cast<const Utf8String*>(&string)) {
            kind_ = Kind::Utf8;
            narrow_ = utf8->getImpl();
        } else if (const auto* utf16 = dynamic_cast<const Utf16String*>(&string)) {
            kind_ = Kind::Utf16;
            utf16_ = utf16->getImpl();
        } else if (const auto* utf32 = dynamic_cast<const Utf32String*>(&string)) {
            kind_ = Kind::Utf32;
            utf32_ = utf32->getImpl();
        }
    }

    // The next character, or false at the end of the text (or where it
    // stops decoding).
    bool next(char32_t& character) {
        switch (kind_) {
            case Kind::Byte:
                if (narrow_ == nullptr || *narrow_ == 0) return false;
                // Without the cast, a byte such as 0xE9 would turn into 0xFFFFFFE9 where char is
                // signed, and order after every real character.
                character = static_cast<unsigned char>(*narrow_++);
                return true;
            case Kind::Utf8: {
                if (narrow_ == nullptr || *narrow_ == 0) return false;
                const int length = data::codec::utf8Decode(narrow_, character);
                if (length <= 0) return false;
                narrow_ += length;
                return true;
            }
            case Kind::Utf16: {
                if (utf16_ == nullptr || *utf16_ == 0) return false;
                const int length = data::codec::utf16Decode(utf16_, character);
                // utf16Decode signals failure with 99, not with a length of zero or less as tested
                // for UTF-8.
                if (length == 99) return false;
                utf16_ += length;
                return true;
            }
            case Kind::Utf32:
                if (utf32_ == nullptr || *utf32_ == 0) return false;
                character = *utf32_++;
                return true;
            case Kind::None: return false;
        }
        return false;
    }

private:
    enum class Kind { None, Byte, Utf8, Utf16, Utf32 };
    Kind kind_ = Kind::None;
    const char* narrow_ = nullptr;
    const char16_t* utf16_ = nullptr;
    const char32_t* utf32_ = nullptr;
};

}  // namespace

// "ab" against "abc" gives -1, as the left side ends first; null and empty texts compare equal.
// UTF-16 orders by code point, not by unit: U+FF5E comes before U+1F600, although the latter's
// first unit, 0xD83D, is smaller.
int compareCharacters(const String& left, const String& right) {
    CharacterCursor l(left);
    CharacterCursor r(right);
    for (;;) {
        char32_t a = 0;
        char32_t b = 0;
        const bool hasLeft = l.next(a);
        const bool hasRight = r.next(b);
        if (!hasLeft) return hasRight ? -1 : 0;
        if (!hasRight) return 1;
        if (a != b) return a < b ? -1 : 1;
    }
}

}  // namespace detail
}  // namespace data_adaptor
}  // namespace vela
