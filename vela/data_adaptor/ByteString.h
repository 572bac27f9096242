// The string kind of the Byte encoding: one char per character, the bytes
// taken as they stand.
#pragma once

#include "vela/data_adaptor/String.h"

namespace vela {
namespace data {
class ByteString;
}

namespace data_adaptor {

class VELA_API ByteString : public String {
public:
    // "vela::data_adaptor::<kind>".
    const char* typeName() const override;

    ~ByteString() override;

    // The contents, zero-terminated; null for a null string.
    virtual const char* getImpl() const = 0;

    // Replace or extend the contents (setImpl, appendImpl), raising the
    // attribute change events around the change when the string belongs to
    // a store that is not transient. A change that would be refused (text
    // that does not convert, more than a string of fixed storage holds) is
    // refused before any event, so that listeners never hear of a change
    // that did not happen.
    void set(const wchar_t* text);
    void set(const char* text);
    void append(const wchar_t* text);
    void append(const char* text);

    // Code-unit order with strings whose units compare directly (see the
    // kinds below), character order otherwise. A value that is not a string
    // reports DataError::IncompatibleValue.
    int compare(const Adaptor& other) const override;
    int compare(char32_t character) const override;
    int compare(char16_t character) const override;
    int compare(char character) const override;

    // Takes the contents of the string `other`, converted into this kind's
    // encoding, through set(). A value whose logical type is not exactly
    // String reports DataError::IncompatibleValue; text that does not convert
    // into a byte string reports DataError::NullAdaptor with "ByteString".
    void setEqualTo(const Adaptor& other) override;

    // A new StringSequence over the characters, without a reference for
    // the caller.
    Sequence* characters() override;

protected:
    friend class data::ByteString;

    ByteString(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    // Replace or extend the contents; null given to a set makes the string
    // null (or empty where its storage cannot be null), null given to an
    // append does nothing. wchar_t text is one byte per unit; a unit above
    // 255 is refused.
    virtual void setImpl(const wchar_t* text) = 0;
    virtual void setImpl(const char* text) = 0;
    virtual void appendImpl(const wchar_t* text) = 0;
    virtual void appendImpl(const char* text) = 0;
};

}  // namespace data_adaptor
}  // namespace vela
