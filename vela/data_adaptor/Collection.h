// The adaptor interface shared by lists, sets and maps.
//
// A collection holds elements whose type its data specification gives (the
// element specification of its list, set or map facet; for a map, the value
// specification). A store may keep the storage of a collection apart from
// its value, so creating and dropping that storage are operations of their
// own. Each data store implements the concrete kinds (List, Set, Map);
// clients reach them through the handles of vela::data, which check every
// value with validateValue() before the store sees it.
//
// Collections keep, find, remove and compare their elements in one order of
// their own (details::compareAsElements): that of Variable::compare, except
// that a floating NaN, which Variable::compare finds equal to everything,
// orders after every number and is equal only to a NaN. Without that a set
// holding a NaN would take every number for its element.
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

    // A new sequence over the elements (for a map, over its values), without
    // a reference for the caller.
    virtual Sequence* elements() = 0;

    // Whether `value` may become an element: a Variable without
    // specification reports DataError::NullValue; when this collection's
    // specification is a list, set or map with a facet, a value whose
    // specification is not compatible with the element specification reports
    // DataError::IncompatibleValue with the value's text and then the
    // element specification's.
    void validateValue(const data::Variable& value) const;

    // The element specification of the facet (the value specification of a
    // map), or null when the specification is not a collection with a facet.
    data::DataSpecification* elementSpecification() const;

protected:
    Collection(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    // The comparison of lists and sets: the larger collection orders after;
    // otherwise the first pair of elements, walked together, that differ in
    // the collection order (details::compareAsElements) decides; 0 when all
    // are equal. `other` that is not a collection reports
    // DataError::IncompatibleValue with its specification's text and this
    // one's.
    int compareElementwise(const Adaptor& other) const;

    // `other` as a collection, or DataError::IncompatibleValue with its
    // specification's text and this one's.
    const Collection& requireCollection(const Adaptor& other) const;

    // Reports DataError::IncompatibleValue with `other`'s specification text
    // and this collection's. Does not return.
    [[noreturn]] void reportIncompatible(const Adaptor& other) const;
};

namespace details {

// The order of the elements of every collection and of the keys of maps:
// negative, zero or positive as `a` orders before, with or after `b`.
// It is Variable::compare, except where a side is a float or double NaN: a
// NaN orders after every number (of any kind, decimals included) and is
// equal only to another NaN; against a value that is not a number the
// logical types decide, as they do for any number. Collections compare their
// elements, keys and values with it, so the rule reaches into lists, sets
// and maps held inside a set or used as map keys. Reports what
// Variable::compare reports. Internal to the library.
int compareAsElements(const data::Variable& a, const data::Variable& b);

}  // namespace details

}  // namespace data_adaptor
}  // namespace vela
