// The adaptor interface of lists: ordered, indexed collections, optionally
// of a fixed capacity.
//
// Elements are handed out as Variables bound to the list's storage. Indexes
// and capacities are checked by the store, which reports what it refuses.
#pragma once

#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

class VELA_API List : public Collection {
public:
    ~List() override;

    // Binds `out` to element `index`.
    virtual void elementAt(unsigned long long index, data::Variable& out) const = 0;

    // Elements that fit without growing.
    virtual unsigned long long capacity() const = 0;

    // The limit of a list of fixed capacity; 0 when there is none.
    virtual unsigned long long fixedCapacity() const = 0;

    virtual unsigned long long fixedSize() const = 0;

    // Makes room for `count` elements.
    virtual void reserve(unsigned long long count) = 0;

    // Inserts `value` before element `index`; `index` equal to the size appends.
    virtual void insert(unsigned long long index, const data::Variable& value) = 0;

    // Removes the first element equal to `value`; nothing when none is.
    virtual void remove(const data::Variable& value);

    // Removes element `index`.
    virtual void remove(unsigned long long index) = 0;

    virtual void append(const data::Variable& value) = 0;

protected:
    List(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
