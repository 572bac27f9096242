// The string kind of the UTF-16 encoding: char16_t code units.
#pragma once

#include "vela/data_adaptor/String.h"

namespace vela {
namespace data {
class Utf16String;
}

namespace data_adaptor {

class VELA_API Utf16String : public String {
public:
    ~Utf16String() override;

    // The contents, zero-terminated; null for a null string.
    virtual const char16_t* getImpl() const = 0;

protected:
    friend class data::Utf16String;

    Utf16String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    // Replace or extend the contents; null given to a set makes the string
    // null (or empty where its storage cannot be null), null given to an
    // append does nothing. Each byte of char text is widened with its sign
    // to one code unit.
    virtual void setImpl(const char* text) = 0;
    virtual void setImpl(const char16_t* text) = 0;
    virtual void appendImpl(const char* text) = 0;
    virtual void appendImpl(const char16_t* text) = 0;

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
