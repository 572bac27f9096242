// The maps of the transient store.
//
// TransientMap<K, V> keeps keys as K and values as V, each BasicValue for a
// Basic type and AccessorValue for every other; the transient factory picks
// one of the four kinds from the map's key and value specifications.
// Entries sit in a tree ordered by key in the collection order
// (Variable::compare, a NaN after every number and equal only to a NaN), so
// add, getValue, containsKey and remove cost a logarithmic time. Every key
// that goes in or is looked for is first converted into the key type, and
// every value into the value type, as sets convert their elements: a map of
// 16-bit keys treats a 32-bit 5 as its key 5, refuses a key or value that
// does not fit with the range error of the typed writes, and keeps all its
// keys of one type, so that their order is exact. A failing operation
// leaves the map unchanged.
//
// A map keyed by references also takes identifiers as keys: an identifier
// key stands for a reference of the key type that designates the object
// with that identifier in the transient store (store number 0), the
// identifier converted into the reference's identifier type. It is stored
// as such a reference and finds a key that is one; a reference to an object
// of another store is found by a reference only.
//
// Adding a key, removing one and clearing count up the modification number
// that the map's sequences observe; writing through a Variable bound to a
// value does not.
//
// Internal to the library: clients reach maps through vela::data::Map.
#pragma once

#include <map>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Map.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/CollectionSupport.h"
#include "vela/data_store/transient/ValueOrder.h"

namespace vela {
namespace data_store {
namespace transient {

template <class K, class V>
class TransientMap final : public data_adaptor::Map {
public:
    using Key = typename OrderedStorage<K>::type;
    using Entries = std::map<Key, V, ValueOrder<Key>>;

    // An empty map of `spec`, whose MapFacet gives the key and value
    // specifications.
    TransientMap(data::DataSpecification* spec, const DataStoreAdaptor* store);
    ~TransientMap() override;

    bool openForSequencing(int& version) override;

    // The transient store keeps no separate storage: false, false and true.
    bool createCollection() override;
    bool deleteCollection() override;
    bool exists() const override;

    bool empty() const override;
    unsigned long long size() const override;
    void clear() override;

    // New MapSequences over the values and over the keys, in ascending key
    // order.
    data_adaptor::Sequence* elements() override;
    data_adaptor::Sequence* keys() override;

    // Converts `key` into the key type and, when the key is new, `value` into
    // the value type and stores them (true); an existing key keeps its value
    // (false). Conversion reports what Variable assignment reports
    // (DataError::IncompatibleValue, the range errors of narrowing,
    // DataError::NullAdaptor with an empty name for a type the store cannot
    // hold); a map without key or value specification reports
    // DataError::MissingKeySpecification or
    // DataError::MissingElementSpecification.
    bool add(const data::Variable& key, const data::Variable& value) override;

    // Each converts `key` into the key type first, with the errors of add; a
    // map without key specification holds no key and finds none.
    bool remove(const data::Variable& key) override;
    bool containsKey(const data::Variable& key) const override;
    void getValue(const data::Variable& key, data::Variable& out) const override;

    // With a `value` that has a specification: `value` converted into the
    // value type replaces the value under `key`, the key being inserted when
    // absent. With a null
    // Variable: the key, when absent, is inserted with a new default value
    // of the value specification, and `value` is bound to the stored value.
    // A map without key or value specification reports
    // DataError::MissingKeySpecification or
    // DataError::MissingElementSpecification when it has to make one.
    void valueFor(const data::Variable& key, data::Variable& value) override;

    // As data_adaptor::Map, with the entries converted into a map of their
    // own that replaces this map's only once every one went in: an entry
    // that does not convert reports what add reports and leaves the map
    // unchanged.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    // For the map's sequences.
    const Entries& container() const { return entries_; }
    data::DataSpecification* keySpec() const { return keySpec_; }
    data::DataSpecification* valueSpec() const { return valueSpec_; }

private:
    // `key` converted into the key type (an identifier into a reference, in a
    // map keyed by references); errors as add.
    details::ConvertedValue<K> convertedKey(const data::Variable& key) const;
    // A new value of the value type holding `value`; errors as add.
    V valueHolding(const data::Variable& value) const;
    typename Entries::const_iterator find(const data::Variable& key) const;

    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    data::DataSpecification* keySpec_;
    data::DataSpecification* valueSpec_;
    Entries entries_;
    unsigned int version_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
