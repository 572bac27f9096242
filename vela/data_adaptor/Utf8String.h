// The string kind of the UTF-8 encoding: char code units holding UTF-8.
#pragma once

#include "vela/data_adaptor/String.h"

namespace vela {
namespace data {
class Utf8String;
}

namespace data_adaptor {

class VELA_API Utf8String : public String {
public:
    ~Utf8String() override;

    // The contents, zero-terminated; null for a null string.
    virtual const char* getImpl() const = 0;

protected:
    friend class data::Utf8String;

    Utf8String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    // Replace or extend the contents; null given to a set makes the string
    // null (or empty where its storage cannot be null), null given to an
    // append does nothing. wchar_t text is UTF-16.
    virtual void setImpl(const wchar_t* text) = 0;
    virtual void setImpl(const char* text) = 0;
    virtual void appendImpl(const wchar_t* text) = 0;
    virtual void appendImpl(const char* text) = 0;

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
