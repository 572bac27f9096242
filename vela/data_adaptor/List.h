// The adaptor interface of lists: ordered, indexed collections, optionally
// of a fixed capacity.
//
// Elements are handed out as Variables bound to the list's storage. Indexes
// and capacities are checked by the store, which reports what it refuses.
// This class gives every store the comparison, the copy, removal by value
// and the sequence over the elements; a store implements the rest.
#pragma once

#include <vector>

#include "vela/data/Variable.h"
#include <cstddef>

#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

class VELA_API List : public Collection {
public:
    ~List() override;

    // The larger list orders after; lists of one size order by their first
    // pair of unequal elements (details::compareAsElements). `other` that is
    // not a collection reports DataError::IncompatibleValue.
    int compare(const Adaptor& other) const override;

    // Makes this list a copy of `other`:
    //  - a sequence (its type within the Sequence bit, with a facet) gives
    //    its remaining elements, from its current position on; its element
    //    specification must be compatible with this list's;
    //  - anything else must be compatible with this list's specification and
    //    gives all its elements in order.
    // An incompatible `other` reports DataError::IncompatibleValue with its
    // specification's text and this list's, and leaves the list unchanged.
    // The elements are read before the list changes, so a list set equal to
    // itself keeps its elements and one set equal to a sequence over itself
    // keeps the remaining ones. An element the list refuses (a number that
    // does not fit, a fixed capacity exceeded) reports what append reports
    // and leaves the list with its old elements: this default puts them back
    // after the failed copy; a store that can build the new contents aside
    // overrides it to swap them in only once all went in.
    void setEqualTo(const Adaptor& other) override;

    // A new ListSequence over this list, without a reference for the caller.
    Sequence* elements() override;

    // Binds `out` to element `index`.
    virtual void elementAt(unsigned long long index, data::Variable& out) const = 0;

    // Binds `out`, an empty Variable, to element `index` for the span of one
    // typed read by the list's handle, which holds the list meanwhile;
    // answers true when the binding took no references (see ElementBinding
    // in vela/data/accessors/List.h, the only caller). The default binds as
    // elementAt() does and answers false. Errors as elementAt().
    virtual bool bindElement(unsigned long long index, data::Variable& out) const;

    // The address of elements `first` .. `first` + `count` - 1 when they lie
    // one after the other in the layout of `layout`, which must be the
    // list's element specification itself, with no Variable bound to any of
    // them; null otherwise (the default), and then the caller reads them one
    // by one. For List::readValues.
    virtual const void* packedElements(const data::DataSpecification* layout, unsigned long long first,
                                       std::size_t count) const;

    // Appends the `count` values at `values`, laid out one after the other
    // as `layout` says, when `layout` is the list's element specification
    // itself, exactly as appending each in turn would (a list at its fixed
    // limit keeps those that fit and reports DataError::ListCapactityExceeded),
    // and answers true; answers false and changes nothing otherwise (the
    // default), and then the caller appends them one by one. The values are
    // known to pass the element check of the handle's append. For
    // List::appendValues.
    virtual bool appendPacked(const data::DataSpecification* layout, const void* values, std::size_t count);

    // Elements that fit without growing.
    virtual unsigned long long capacity() const = 0;

    // The limit of a list of fixed capacity; 0 when there is none.
    virtual unsigned long long fixedCapacity() const = 0;

    virtual unsigned long long fixedSize() const = 0;

    // Makes room for `count` elements.
    virtual void reserve(unsigned long long count) = 0;

    // Inserts `value` before element `index`; `index` equal to the size appends.
    virtual void insert(unsigned long long index, const data::Variable& value) = 0;

    // Removes the first element equal to `value` in the collection order
    // (details::compareAsElements: a NaN equals only a NaN); nothing when
    // none is.
    virtual void remove(const data::Variable& value);

    // Removes element `index`.
    virtual void remove(unsigned long long index) = 0;

    virtual void append(const data::Variable& value) = 0;

protected:
    List(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    // The elements setEqualTo(other) copies in, in order, read and checked
    // as setEqualTo says before anything changes; each stays bound to where
    // it lives and keeps it alive.
    std::vector<data::Variable> elementsToCopy(const Adaptor& other) const;

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
