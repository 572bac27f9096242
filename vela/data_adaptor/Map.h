// The adaptor interface of maps: unique keys, each with a value.
//
// A map's elements() walks its values in the order in which keys() walks its
// keys.
#pragma once

#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

class VELA_API Map : public Collection {
public:
    ~Map() override;

    // True when `key` was new; an existing key keeps its value.
    virtual bool add(const data::Variable& key, const data::Variable& value) = 0;

    // True when `key` was there.
    virtual bool remove(const data::Variable& key) = 0;

    virtual bool containsKey(const data::Variable& key) const = 0;

    // Binds `out` to the value of `key`, or makes it a null Variable when the
    // key is absent.
    virtual void getValue(const data::Variable& key, data::Variable& out) const = 0;

    // The value slot of `key`, as the store defines it.
    virtual void valueFor(const data::Variable& key, data::Variable& value) = 0;

    // A new sequence over the keys.
    virtual Sequence* keys() = 0;

protected:
    Map(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
