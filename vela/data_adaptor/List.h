// The adaptor interface of lists: ordered, indexed collections, optionally
// of a fixed capacity.
//
// Elements are handed out as Variables bound to the list's storage. Indexes
// and capacities are checked by the store, which reports what it refuses.
// This class gives every store the comparison, the copy, removal by value
// and the sequence over the elements; a store implements the rest.
#pragma once

#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

class VELA_API List : public Collection {
public:
    ~List() override;

    // The larger list orders after; lists of one size order by their first
    // pair of unequal elements (Variable::compare). `other` that is not a
    // collection reports DataError::IncompatibleValue.
    int compare(const Adaptor& other) const override;

    // Makes this list a copy of `other`:
    //  - a sequence (its type within the Sequence bit, with a facet) gives
    //    its remaining elements, from its current position on; its element
    //    specification must be compatible with this list's;
    //  - anything else must be compatible with this list's specification and
    //    gives all its elements in order.
    // An incompatible `other` reports DataError::IncompatibleValue with its
    // specification's text and this list's, and leaves the list unchanged.
    // The elements are read before the list is cleared, so a list set equal
    // to itself, or to a sequence over itself, keeps its elements.
    void setEqualTo(const Adaptor& other) override;

    // A new ListSequence over this list, without a reference for the caller.
    Sequence* elements() override;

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

    // Removes the first element equal to `value` (Variable::compare); nothing
    // when none is.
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
