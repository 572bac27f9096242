/*
 * Implements the map over a std::map, with every key going through convertedKey before it meets
 * the tree. The inserting methods share one pattern: lower_bound finds the place, Key::compare
 * tells whether the key is already there, and the place then serves as the insertion hint. Values
 * are converted before the stored entries are touched, so a failing conversion leaves both entries
 * and version alone. Sequences made by keys() and elements() work on this map and notice changes
 * through the version.
 */
#include "vela/data_store/transient/TransientMap.h"

#include <type_traits>
#include <utility>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/Variable.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/CollectionSupport.h"
#include "vela/data_store/transient/MapSequence.h"

namespace vela {
namespace data_store {
namespace transient {

// Either specification may be null here; the methods that need one ask for it through the require
// functions, which report the missing one.
template <class K, class V>
TransientMap<K, V>::TransientMap(data::DataSpecification* spec, const DataStoreAdaptor* store)
    : Map(spec, store),
      ownSpec_(spec),
      keySpec_(details::keySpecificationOf(spec)),
      valueSpec_(details::elementSpecificationOf(spec, data::LogicalType::Map)),
      version_(0) {}

template <class K, class V>
TransientMap<K, V>::~TransientMap() = default;

// Hands the current version to the caller and returns whether it differs from the one passed in.
template <class K, class V>
bool TransientMap<K, V>::openForSequencing(int& version) {
    const int current = static_cast<int>(version_);
    const bool changed = version != current;
    version = current;
    return changed;
}

template <class K, class V>
bool TransientMap<K, V>::createCollection() {
    return false;
}

template <class K, class V>
bool TransientMap<K, V>::deleteCollection() {
    return false;
}

template <class K, class V>
bool TransientMap<K, V>::exists() const {
    return true;
}

template <class K, class V>
bool TransientMap<K, V>::empty() const {
    return entries_.empty();
}

template <class K, class V>
unsigned long long TransientMap<K, V>::size() const {
    return entries_.size();
}

template <class K, class V>
void TransientMap<K, V>::clear() {
    entries_.clear();
    ++version_;
}

template <class K, class V>
data_adaptor::Sequence* TransientMap<K, V>::elements() {
    return new MapSequence<K, V>(this, MapSide::Values);
}

template <class K, class V>
data_adaptor::Sequence* TransientMap<K, V>::keys() {
    return new MapSequence<K, V>(this, MapSide::Keys);
}

template <class K, class V>
details::ConvertedValue<K> TransientMap<K, V>::convertedKey(const data::Variable& key) const {
    // Tested before the key specification, so a null key is reported first when both are at fault.
    if (key.isNull()) data::report(data::DataError::NullValue);
    data::DataSpecification* keySpec = details::requireKeySpecification(keySpec_);
    if constexpr (std::is_same_v<K, AccessorValue>) {
        // A map keyed by references takes the identifiers they hold as keys
        // too: an identifier is a number, never an object or a reference.
        if (keySpec->logicalType() == data::LogicalType::Reference &&
            details::isBasicSpecification(key.specification()))
            return details::ConvertedValue<K>(AccessorValue::referenceFor(keySpec, key));
    }
    return details::ConvertedValue<K>(keySpec, key);
}

// The value is filled as a local, so an assignment that fails never reaches the map.
template <class K, class V>
V TransientMap<K, V>::valueHolding(const data::Variable& value) const {
    V stored = V::madeFor(details::requireElementSpecification(valueSpec_, data::LogicalType::Map));
    stored.assign(value);
    return stored;
}

template <class K, class V>
typename TransientMap<K, V>::Entries::const_iterator TransientMap<K, V>::find(const data::Variable& key) const {
    // Without a key type the map can hold no entry.
    if (keySpec_ == nullptr) return entries_.end();
    // The converted key is a temporary, but the iterator points into entries_ and stays valid
    // after it is gone.
    return entries_.find(convertedKey(key).lookup());
}

template <class K, class V>
bool TransientMap<K, V>::add(const data::Variable& key, const data::Variable& value) {
    details::requireKeySpecification(keySpec_);
    details::requireElementSpecification(valueSpec_, data::LogicalType::Map);
    const details::ConvertedValue<K> converted = convertedKey(key);
    // Gives the first key not below the one sought. With keys 2, 5 and 9, a 5 lands on 5 and
    // compares equal, while a 6 lands on 9, which differs and marks where 6 belongs.
    const auto place = entries_.lower_bound(converted.lookup());
    if (place != entries_.end() && Key::compare(place->first, converted.lookup()) == 0) return false;
    // Converted only once the key is known to be new: for an existing key, an unsuitable value
    // goes unreported.
    V stored = valueHolding(value);
    entries_.emplace_hint(place, converted.element(), std::move(stored));
    ++version_;
    return true;
}

template <class K, class V>
bool TransientMap<K, V>::remove(const data::Variable& key) {
    const auto found = find(key);
    // An absent key is no error, and it counts no version.
    if (found == entries_.end()) return false;
    entries_.erase(found);
    ++version_;
    return true;
}

template <class K, class V>
bool TransientMap<K, V>::containsKey(const data::Variable& key) const {
    return find(key) != entries_.end();
}

template <class K, class V>
void TransientMap<K, V>::getValue(const data::Variable& key, data::Variable& out) const {
    const auto found = find(key);
    if (found == entries_.end()) {
        out.clear();
        return;
    }
    found->second.bind(out);
}

// Writes when `value` holds something and otherwise binds it to the stored value, inserting a
// default first if the key is absent.
template <class K, class V>
void TransientMap<K, V>::valueFor(const data::Variable& key, data::Variable& value) {
    details::requireKeySpecification(keySpec_);
    data::DataSpecification* valueSpec = details::requireElementSpecification(valueSpec_, data::LogicalType::Map);
    const details::ConvertedValue<K> converted = convertedKey(key);
    auto place = entries_.lower_bound(converted.lookup());
    const bool present = place != entries_.end() && Key::compare(place->first, converted.lookup()) == 0;
    if (!value.isNull()) {
        V stored = valueHolding(value);
        if (present) {
            // The set of keys and their order stay the same, so replacing a value counts no
            // version.
            place->second = std::move(stored);
            return;
        }
        entries_.emplace_hint(place, converted.element(), std::move(stored));
        ++version_;
        return;
    }
    if (!present) {
        V stored = V::madeFor(valueSpec);
        // A value type the store cannot make could never be written through.
        if constexpr (std::is_same_v<V, AccessorValue>) {
            // Checked before the insertion, so the report leaves no entry behind.
            if (stored.adaptor() == nullptr) data::report(data::DataError::NullAdaptor, "");
        }
        // `place` is set to the new entry, so the bind below works for a new and an existing key
        // alike.
        place = entries_.emplace_hint(place, converted.element(), std::move(stored));
        ++version_;
    }
    place->second.bind(value);
}

template <class K, class V>
void TransientMap<K, V>::setEqualTo(const data_adaptor::Adaptor& other) {
    if (&other == this) return;
    const KeyValuePairs incoming = entriesToCopy(other);
    // Built aside and swapped in only once every entry went in, so that a
    // failing copy leaves the map as it was.
    Entries fresh;
    for (const auto& entry : incoming) {
        const details::ConvertedValue<K> converted = convertedKey(entry.first);
        const auto place = fresh.lower_bound(converted.lookup());
        // When two incoming keys convert to the same key, the first is kept and the later value is
        // not even converted.
        if (place != fresh.end() && Key::compare(place->first, converted.lookup()) == 0) continue;
        fresh.emplace_hint(place, converted.element(), valueHolding(entry.second));
    }
    // The former entries are destroyed with `fresh` on return, after the version has been counted.
    entries_.swap(fresh);
    ++version_;
}

// These are the four pairings of key and value kinds; the member definitions are in this source
// file, so any further pairing must be added here to link.
template class TransientMap<BasicValue, BasicValue>;
template class TransientMap<BasicValue, AccessorValue>;
template class TransientMap<AccessorValue, BasicValue>;
template class TransientMap<AccessorValue, AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
