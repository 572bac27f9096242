// The handle of a UTF-32 string: char32_t code units, one per character.
// wchar_t text is UTF-16 (on this platform a wchar_t unit may also hold a
// whole code point); text that is not reports the invalid-argument exception
// "Not a UTF-16 string" and leaves the string as it was. char text is taken
// byte by byte, each byte widened with its sign to one unit.
//
// set() replaces the contents (null makes a string of variable storage null,
// one of fixed storage empty); append() extends them (null does nothing).
// Contents beyond the capacity of a string of fixed storage report
// DataError::FixedStringOverflow with that capacity and leave the string as
// it was. Both raise the attribute change events when the string belongs to
// a store that is not transient; a change that is refused raises none.
// Every operation reports DataError::NullAdaptor with "Utf32String" on an
// empty handle.
#pragma once

#include "vela/data/strings/String.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Utf32String;
}

namespace data {

class DataVisitor;

class VELA_API Utf32String : public String {
public:
    Utf32String();
    // Takes one reference on `adaptor` when it is not null.
    explicit Utf32String(data_adaptor::Utf32String* adaptor);
    Utf32String(const Utf32String& other);
    Utf32String(Utf32String&& other);
    Utf32String& operator=(const Utf32String& other);
    Utf32String& operator=(Utf32String&& other);
    ~Utf32String() override;

    // The contents, zero-terminated; null for a null string. Valid until
    // the next change of the string.
    const char32_t* get() const;

    void set(const char32_t* text);
    void set(const char* text);
    void set(const wchar_t* text);
    void append(const char32_t* text);
    void append(const char* text);
    void append(const wchar_t* text);

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Utf32String".
    data_adaptor::Utf32String* adaptor() const;

    // Calls the visitor's visit(const Utf32String&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
