// The handle shared by lists, sets and maps.
//
// A Collection handle holds one counted reference to a
// data_adaptor::Collection and forwards to it; List, Set and Map add the
// operations of their kind. Collections are made by the factory functions
// of vela/data_store/CollectionFactory.h (createList, createSet, createMap)
// or come as attribute values and elements of other collections. Copying a
// handle shares the collection; moving behaves exactly as copying.
//
// A range-for walks the elements (a map's keys with their values, see Map):
//
//     for (Variable element : numbers) total += get<int>(element);
//
// The operations below report DataError::NullAdaptor with "Collection" on an
// empty handle, whichever kind of handle they are called on.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Collection;
}

namespace data {

class VELA_API Collection : public Accessor {
public:
    Collection();
    // Takes one reference on `adaptor` when it is not null.
    explicit Collection(data_adaptor::Collection* adaptor);
    Collection(const Collection& other);
    Collection(Collection&& other);
    Collection& operator=(const Collection& other);
    Collection& operator=(Collection&& other);
    ~Collection() override;

    // Create or drop the storage of the collection, where the store keeps it
    // apart from the value; true when the store did. The transient store
    // answers false.
    bool createCollection();
    bool deleteCollection();

    // Whether the storage exists; the transient store answers true.
    bool exists() const;

    bool empty() const;
    unsigned long long size() const;

    // Removes every element.
    void clear();

    // A sequence over the elements (a map's values, in key order).
    Sequence elements();

    // A range-for over a new elements() sequence: each element as a fresh
    // Variable (a list's bound to the element, a set's a copy).
    SequenceIterator begin() const { return SequenceIterator(const_cast<Collection*>(this)->elements()); }
    SequenceIterator end() const { return SequenceIterator(); }

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Collection".
    data_adaptor::Collection* adaptor() const;
};

}  // namespace data
}  // namespace vela
