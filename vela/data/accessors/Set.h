// The handle of a set: a collection of unique elements.
//
// A Set handle holds one counted reference to a data_adaptor::Set and
// forwards to it. Every value given to add(), remove() and contains() is
// checked against the set's element specification first
// (DataError::NullValue for a Variable without specification,
// DataError::IncompatibleValue for one of another type); the store then
// converts it into the element type, so a set of 16-bit integers finds a
// 32-bit 5 as its element 5. Elements are unique in the order of
// collections: that of Variable::compare, with a NaN after every number and
// equal only to a NaN, so a set of reals holds a NaN as one element among
// the others.
//
//     Set tags = createSet(setOf(specificationOf<int>()));
//     tags.add(7);                          // or tags.add(valueOf(7))
//     bool seven = tags.contains(7);
//     for (Variable tag : tags) use(get<int>(tag));
//
// Operations of the set's own kind report DataError::NullAdaptor with "Set"
// on an empty handle; those of Collection with "Collection".
#pragma once

#include "vela/data/Values.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Collection.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Set;
}

namespace data {

class DataVisitor;

class VELA_API Set : public Collection {
public:
    Set();
    // Takes one reference on `adaptor` when it is not null.
    explicit Set(data_adaptor::Set* adaptor);
    Set(const Set& other);
    Set(Set&& other);
    Set& operator=(const Set& other);
    Set& operator=(Set&& other);
    ~Set() override;

    // True when `value` was not there before (the set is then one larger).
    bool add(const Variable& value);

    // True when `value` was there (and is now gone).
    bool remove(const Variable& value);

    bool contains(const Variable& value) const;

    // The same with valueOf(value): a native value or a handle.
    template <class T>
    bool add(const T& value) {
        return add(valueOf(value));
    }
    template <class T>
    bool remove(const T& value) {
        return remove(valueOf(value));
    }
    template <class T>
    bool contains(const T& value) const {
        return contains(valueOf(value));
    }

    // The adaptor; an empty handle reports DataError::NullAdaptor with "Set".
    data_adaptor::Set* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle with each
    // element in the set's order until one answers false; then
    // visitEnd(*this).
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
