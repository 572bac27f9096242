// The handle of a UTF-8 string: char code units holding UTF-8. char text
// must be UTF-8; text that is not reports the invalid-argument exception
// "invalid utf-8 string". wchar_t text is UTF-16 (on this platform a
// wchar_t unit may also hold a whole code point); text that is not, a lone
// surrogate included, reports "Not a UTF-16 string". Either leaves the
// string as it was.
//
// set() replaces the contents (null makes a string of variable storage null,
// one of fixed storage empty); append() extends them (null does nothing).
// Contents beyond the capacity of a string of fixed storage report
// DataError::FixedStringOverflow with that capacity and leave the string as
// it was. Both raise the attribute change events when the string belongs to
// a store that is not transient; a change that is refused raises none.
// Every operation reports DataError::NullAdaptor with "Utf8String" on an
// empty handle.
#pragma once

#include "vela/data/strings/String.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Utf8String;
}

namespace data {

class DataVisitor;

class VELA_API Utf8String : public String {
public:
    Utf8String();
    // Takes one reference on `adaptor` when it is not null.
    explicit Utf8String(data_adaptor::Utf8String* adaptor);
    Utf8String(const Utf8String& other);
    Utf8String(Utf8String&& other);
    Utf8String& operator=(const Utf8String& other);
    Utf8String& operator=(Utf8String&& other);
    ~Utf8String() override;

    // The contents, zero-terminated; null for a null string. Valid until
    // the next change of the string.
    const char* get() const;

    void set(const char* text);
    void set(const wchar_t* text);
    void append(const char* text);
    void append(const wchar_t* text);

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Utf8String".
    data_adaptor::Utf8String* adaptor() const;

    // Calls the visitor's visit(const Utf8String&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
