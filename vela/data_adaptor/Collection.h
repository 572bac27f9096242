// The adaptor interface shared by lists, sets and maps.
//
// A collection holds elements whose type its data specification gives (the
// element specification of its list, set or map facet). A store may keep the
// storage of a collection apart from its value, so creating and dropping
// that storage are operations of their own. Each data store implements the
// concrete kinds (List, Set, Map); clients reach them through the handles of
// vela::data.
#pragma once

#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data_adaptor {

class Sequence;

class VELA_API Collection : public Adaptor {
public:
    ~Collection() override;

    // Create or drop the storage of the collection; true when the store did.
    virtual bool createCollection() = 0;
    virtual bool deleteCollection() = 0;

    // Whether the storage exists.
    virtual bool exists() const = 0;

    virtual bool empty() const = 0;
    virtual unsigned long long size() const = 0;

    // Removes every element.
    virtual void clear() = 0;

    // A new sequence over the elements (for a map, over its values).
    virtual Sequence* elements() = 0;

protected:
    Collection(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);
};

}  // namespace data_adaptor
}  // namespace vela
