// The handle of a string, whatever its encoding.
//
// A String handle holds one counted reference to a data_adaptor::String, or
// none, and forwards to it. The four kinds (ByteString, Utf8String,
// Utf16String, Utf32String) add the contents operations of their code unit;
// this class has what every kind answers: its size in code units, its length
// in characters, its capacity, whether it is null (no contents at all) or
// empty (null or without code units), clearing it and walking its
// characters. New strings come from createByteString() ... createUtf32String()
// (vela/data_store/StringFactory.h), from the convertTo... functions
// (vela/data/strings/StringConversion.h) or as attribute values of objects.
//
//     Utf8String name = createUtf8String();
//     name.set("Ada");
//     unsigned long long characters = name.length();
//
// Changes through a handle (set, append, clear) raise the attribute change
// events around the change when the string belongs to a store that is not
// transient. Every operation reports DataError::NullAdaptor with "String" on
// an empty handle; the store's own errors pass on.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class String;
}

namespace data {

class VELA_API String : public Accessor {
public:
    String();
    // Takes one reference on `adaptor` when it is not null.
    explicit String(data_adaptor::String* adaptor);
    String(const String& other);
    String(String&& other);
    String& operator=(const String& other);
    String& operator=(String&& other);
    ~String() override;

    // Characters: code points for UTF-8 and UTF-16 (a surrogate pair counts
    // once), code units for bytes and UTF-32. Invalid UTF-8 reports
    // DataError::InvalidUtf8String, an unpaired high surrogate
    // DataError::InvalidUtf16String.
    unsigned long long length() const;

    // Code units before the terminator.
    unsigned long long size() const;

    // Code units the string holds without reallocation; for a string of
    // fixed storage the most it can ever hold.
    unsigned long long capacity() const;

    // The capacity of a string of fixed storage; 0 for the other storages.
    unsigned long long fixedCapacity() const;

    // Null, or without code units.
    bool empty() const;

    // Without contents at all.
    bool isNull() const;

    // Makes room for `count` code units; a string of fixed storage reports
    // DataError::FixedStringOverflow for more than it can hold.
    void reserve(unsigned long long count);

    // Makes the contents empty (a null string stays null), between the
    // change events.
    void clear();

    // A new sequence over the characters, each a Character value holding
    // the code point (a byte for byte strings).
    Sequence characters() const;

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "String".
    data_adaptor::String* adaptor() const;
};

}  // namespace data
}  // namespace vela
