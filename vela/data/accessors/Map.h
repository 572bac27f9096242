// The handle of a map: unique keys, each with a value.
//
// A Map handle holds one counted reference to a data_adaptor::Map and
// forwards to it. Keys are checked against the map's key specification
// (validateKey: DataError::NullValue for a Variable without specification,
// DataError::IncompatibleValue for one of another type; a map keyed by
// references also takes the identifiers they hold) and values against its
// value specification before the store sees them. The transient store
// then converts keys and values into the map's key and value types, as a
// set converts its elements (what does not fit is refused with the range
// error of the typed writes, and the map is unchanged), and keeps its keys
// in the order of collections: that of Variable::compare, with a NaN after
// every number and equal only to a NaN.
//
//     Map ages = createMap(mapOfUtf8StringToInt32);
//     ages.add(name, fortyTwo);               // false when the key is there
//     ages[name] = fortyThree;                // stores into the map
//     Variable age = ages.getValue(name);     // null when the key is absent
//
// Operations of the map's own kind report DataError::NullAdaptor with "Map"
// on an empty handle; those of Collection with "Collection".
#pragma once

#include "vela/data/Variable.h"
#include "vela/data/accessors/Collection.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Map;
}

namespace data {

class DataVisitor;

class VELA_API Map : public Collection {
public:
    Map();
    // Takes one reference on `adaptor` when it is not null.
    explicit Map(data_adaptor::Map* adaptor);
    Map(const Map& other);
    Map(Map&& other);
    Map& operator=(const Map& other);
    Map& operator=(Map&& other);
    ~Map() override;

    // Stores `value` under `key` when the key is new and answers true; an
    // existing key keeps its value and the answer is false.
    bool add(const Variable& key, const Variable& value);

    // True when `key` was there (and is now gone).
    bool remove(const Variable& key);

    bool containsKey(const Variable& key) const;

    // The value stored under `key`, bound to the map's storage; a null
    // Variable when the key is absent.
    Variable getValue(const Variable& key);
    void getValue(const Variable& key, Variable& out) const;

    // The value stored under `key`, as std::map's operator[] gives it: the
    // key is inserted with a new default value of the value specification
    // when it is absent, and the result is bound to the stored value, so
    // that assigning to it stores into the map.
    Variable operator[](const Variable& key);

    // A sequence over the keys, in the order in which elements() walks the
    // values.
    Sequence keys();

    // The adaptor; an empty handle reports DataError::NullAdaptor with "Map".
    data_adaptor::Map* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle with each key
    // and its value, in key order, until one answers false or either walk
    // ends; then visitEnd(*this).
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
