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
// The short forms take native values, handles and Variables alike:
//
//     prices.put(10, 2.5);                     // stores or replaces
//     double price = prices.get<double>(10);   // an absent key reports
//     for (auto [key, value] : prices) ...     // in key order
//
// Operations of the map's own kind report DataError::NullAdaptor with "Map"
// on an empty handle; those of Collection with "Collection".
#pragma once

#include "vela/data/Values.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Collection.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Map;
}

namespace data {

class DataVisitor;
class MapIterator;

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

    // Stores `value` under `key`, replacing the value of a key that is
    // there (where add() keeps it). Errors as add() and Variable assignment.
    void put(const Variable& key, const Variable& value);

    // The value stored under `key`, bound to the map's storage; an absent
    // key reports DataError::InvalidArgument ("No value is stored under
    // this key", "key") where getValue() answers a null Variable.
    Variable at(const Variable& key) const;

    // The short forms, with valueOf() of each argument that is not a
    // Variable already; get<T> reads the value as T (vela::data::get<T>).
    template <class K, class V>
    void put(const K& key, const V& value) {
        put(details::asVariable(key), details::asVariable(value));
    }
    template <class T, class K>
    T get(const K& key) const {
        return vela::data::get<T>(at(details::asVariable(key)));
    }
    template <class K>
    bool contains(const K& key) const {
        return containsKey(details::asVariable(key));
    }
    template <class K>
    bool remove(const K& key) {
        return remove(details::asVariable(key));
    }

    // A range-for over the entries in key order, each a MapEntry of a key
    // (a copy) and its value (bound to the map's storage):
    //     for (auto [key, value] : prices) ...
    MapIterator begin() const;
    MapIterator end() const;

    // The adaptor; an empty handle reports DataError::NullAdaptor with "Map".
    data_adaptor::Map* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle with each key
    // and its value, in key order, until one answers false or either walk
    // ends; then visitEnd(*this).
    void accept(DataVisitor& visitor) override;
};

// One entry of a map, as a range-for hands it out.
struct MapEntry {
    Variable key;
    Variable value;
};

// The input iterator of a range-for over a map: the keys and the values,
// walked together.
class MapIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = MapEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = MapEntry;

    // The end of every walk.
    MapIterator() = default;
    explicit MapIterator(Map& map) : keys_(map.keys()), values_(map.elements()) { ++*this; }

    MapEntry operator*() const { return MapEntry{keys_.current(), values_.current()}; }
    MapIterator& operator++() {
        more_ = keys_.next() && values_.next();
        return *this;
    }
    void operator++(int) { ++*this; }

    bool operator==(const MapIterator& other) const { return more_ == other.more_; }
    bool operator!=(const MapIterator& other) const { return more_ != other.more_; }

private:
    Sequence keys_;
    Sequence values_;
    bool more_ = false;
};

inline MapIterator Map::begin() const { return MapIterator(const_cast<Map&>(*this)); }
inline MapIterator Map::end() const { return MapIterator(); }

}  // namespace data
}  // namespace vela
