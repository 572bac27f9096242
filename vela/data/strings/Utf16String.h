// The handle of a UTF-16 string: char16_t code units. char text is taken
// byte by byte, each byte widened with its sign to one unit (0x80 becomes
// 0xFF80), so only ASCII text keeps its meaning.
//
// set() replaces the contents (null makes a string of variable storage null,
// one of fixed storage empty); append() extends them (null does nothing).
// Contents beyond the capacity of a string of fixed storage report
// DataError::FixedStringOverflow with that capacity and leave the string as
// it was. Both raise the attribute change events when the string belongs to
// a store that is not transient; a change that is refused raises none.
// Every operation reports DataError::NullAdaptor with "Utf16String" on an
// empty handle.
#pragma once

#include "vela/data/strings/String.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Utf16String;
}

namespace data {

class DataVisitor;

class VELA_API Utf16String : public String {
public:
    Utf16String();
    // Takes one reference on `adaptor` when it is not null.
    explicit Utf16String(data_adaptor::Utf16String* adaptor);
    Utf16String(const Utf16String& other);
    Utf16String(Utf16String&& other);
    Utf16String& operator=(const Utf16String& other);
    Utf16String& operator=(Utf16String&& other);
    ~Utf16String() override;

    // The contents, zero-terminated; null for a null string. Valid until
    // the next change of the string.
    const char16_t* get() const;

    void set(const char16_t* text);
    void set(const char* text);
    void append(const char16_t* text);
    void append(const char* text);

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Utf16String".
    data_adaptor::Utf16String* adaptor() const;

    // Calls the visitor's visit(const Utf16String&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
