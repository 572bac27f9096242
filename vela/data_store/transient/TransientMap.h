// The maps of the transient store.
//
// TransientMap<K, V> keeps keys as K and values as V, each BasicValue for a
// Basic type and AccessorValue for every other; the transient factory picks
// one of the four kinds from the map's key and value specifications.
// Entries sit in a tree ordered by key (Variable::compare), so add,
// getValue, containsKey and remove cost a logarithmic time. Keys and values
// are stored under their own specifications (the handle has checked them
// against the map's); looking a key up makes no copy of it. Adding a key,
// removing one and clearing count up the modification number that the
// map's sequences observe; writing through a Variable bound to a value does
// not.
//
// Internal to the library: clients reach maps through vela::data::Map.
#pragma once

#include <map>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Map.h"
#include "vela/data_store/transient/BasicValue.h"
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

    // Copies `key` and `value` in under their own specifications when the key
    // is new (true); an existing key keeps its value (false). The copies
    // report what BasicValue::madeFrom and AccessorValue::madeFrom report.
    bool add(const data::Variable& key, const data::Variable& value) override;
    bool remove(const data::Variable& key) override;
    bool containsKey(const data::Variable& key) const override;
    void getValue(const data::Variable& key, data::Variable& out) const override;

    // With a `value` that has a specification: a copy of it replaces the
    // value under `key`, the key being inserted when absent. With a null
    // Variable: the key, when absent, is inserted with a new default value
    // of the value specification, and `value` is bound to the stored value.
    // A map without key or value specification reports
    // DataError::MissingKeySpecification or
    // DataError::MissingElementSpecification when it has to make one.
    void valueFor(const data::Variable& key, data::Variable& value) override;

    // For the map's sequences.
    const Entries& container() const { return entries_; }
    data::DataSpecification* keySpec() const { return keySpec_; }
    data::DataSpecification* valueSpec() const { return valueSpec_; }

private:
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    data::DataSpecification* keySpec_;
    data::DataSpecification* valueSpec_;
    Entries entries_;
    unsigned int version_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
