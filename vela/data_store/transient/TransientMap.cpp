#include "vela/data_store/transient/TransientMap.h"

#include <type_traits>
#include <utility>

#include "vela/data/DataError.h"
#include "vela/data/Variable.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/CollectionSupport.h"
#include "vela/data_store/transient/MapSequence.h"

namespace vela {
namespace data_store {
namespace transient {

template <class K, class V>
TransientMap<K, V>::TransientMap(data::DataSpecification* spec, const DataStoreAdaptor* store)
    : Map(spec, store),
      ownSpec_(spec),
      keySpec_(details::keySpecificationOf(spec)),
      valueSpec_(details::elementSpecificationOf(spec, data::LogicalType::Map)),
      version_(0) {}

template <class K, class V>
TransientMap<K, V>::~TransientMap() = default;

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
bool TransientMap<K, V>::add(const data::Variable& key, const data::Variable& value) {
    details::requireKeySpecification(keySpec_);
    details::requireElementSpecification(valueSpec_, data::LogicalType::Map);
    const auto place = entries_.lower_bound(key);
    if (place != entries_.end() && Key::compare(place->first, key) == 0) return false;
    Key storedKey = Key::madeFrom(key);
    V storedValue = V::madeFrom(value);
    entries_.emplace_hint(place, std::move(storedKey), std::move(storedValue));
    ++version_;
    return true;
}

template <class K, class V>
bool TransientMap<K, V>::remove(const data::Variable& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    entries_.erase(found);
    ++version_;
    return true;
}

template <class K, class V>
bool TransientMap<K, V>::containsKey(const data::Variable& key) const {
    return entries_.find(key) != entries_.end();
}

template <class K, class V>
void TransientMap<K, V>::getValue(const data::Variable& key, data::Variable& out) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        out.clear();
        return;
    }
    found->second.bind(out);
}

template <class K, class V>
void TransientMap<K, V>::valueFor(const data::Variable& key, data::Variable& value) {
    details::requireKeySpecification(keySpec_);
    data::DataSpecification* valueSpec = details::requireElementSpecification(valueSpec_, data::LogicalType::Map);
    auto place = entries_.lower_bound(key);
    const bool present = place != entries_.end() && Key::compare(place->first, key) == 0;
    if (!value.isNull()) {
        V storedValue = V::madeFrom(value);
        if (present) {
            place->second = std::move(storedValue);
            return;
        }
        Key storedKey = Key::madeFrom(key);
        entries_.emplace_hint(place, std::move(storedKey), std::move(storedValue));
        ++version_;
        return;
    }
    if (!present) {
        Key storedKey = Key::madeFrom(key);
        V storedValue = V::madeFor(valueSpec);
        // A value type the store cannot make could never be written through.
        if constexpr (std::is_same_v<V, AccessorValue>) {
            if (storedValue.adaptor() == nullptr) data::report(data::DataError::NullAdaptor, "");
        }
        place = entries_.emplace_hint(place, std::move(storedKey), std::move(storedValue));
        ++version_;
    }
    place->second.bind(value);
}

template class TransientMap<BasicValue, BasicValue>;
template class TransientMap<BasicValue, AccessorValue>;
template class TransientMap<AccessorValue, BasicValue>;
template class TransientMap<AccessorValue, AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
