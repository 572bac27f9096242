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
    ~ByteString() override;

    // The contents, zero-terminated; null for a null string.
    virtual const char* getImpl() const = 0;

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

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
