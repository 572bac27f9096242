// The handle of a byte string: char code units taken as they stand, one per
// character. wchar_t text is taken one unit per byte; a unit above 255
// reports DataError::CharacterOverflow and leaves the string as it was.
//
// set() replaces the contents (null makes a string of variable storage null,
// one of fixed storage empty); append() extends them (null does nothing).
// Contents beyond the capacity of a string of fixed storage report
// DataError::FixedStringOverflow with that capacity and leave the string as
// it was. Both raise the attribute change events when the string belongs to
// a store that is not transient; a change that is refused raises none.
// Every operation reports DataError::NullAdaptor with "ByteString" on an
// empty handle.
#pragma once

#include "vela/data/strings/String.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class ByteString;
}

namespace data {

class DataVisitor;

class VELA_API ByteString : public String {
public:
    ByteString();
    // Takes one reference on `adaptor` when it is not null.
    explicit ByteString(data_adaptor::ByteString* adaptor);
    ByteString(const ByteString& other);
    ByteString(ByteString&& other);
    ByteString& operator=(const ByteString& other);
    ByteString& operator=(ByteString&& other);
    ~ByteString() override;

    // The contents, zero-terminated; null for a null string. Valid until
    // the next change of the string.
    const char* get() const;

    void set(const char* text);
    void set(const wchar_t* text);
    void append(const char* text);
    void append(const wchar_t* text);

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "ByteString".
    data_adaptor::ByteString* adaptor() const;

    // Calls the visitor's visit(const ByteString&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
