// The adaptor interface of sets: collections of unique elements.
#pragma once

#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

class VELA_API Set : public Collection {
public:
    ~Set() override;

    // True when `value` was not there before.
    virtual bool add(const data::Variable& value) = 0;

    // True when `value` was there.
    virtual bool remove(const data::Variable& value) = 0;

    virtual bool contains(const data::Variable& value) const = 0;

protected:
    Set(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
