#include "vela/data_store/transient/TransientSet.h"

#include <utility>
#include <vector>

#include "vela/data/Variable.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/CollectionSupport.h"
#include "vela/data_store/transient/SetSequence.h"

namespace vela {
namespace data_store {
namespace transient {

using details::ConvertedValue;

template <class V>
TransientSet<V>::TransientSet(data::DataSpecification* spec, const DataStoreAdaptor* store)
    : Set(spec, store),
      ownSpec_(spec),
      elementSpec_(details::elementSpecificationOf(spec, data::LogicalType::Set)),
      elements_(SetOrder<Element>::madeFor(elementSpec_)),
      version_(0) {}

template <class V>
TransientSet<V>::~TransientSet() = default;

template <class V>
bool TransientSet<V>::openForSequencing(int& version) {
    const int current = static_cast<int>(version_);
    const bool changed = version != current;
    version = current;
    return changed;
}

template <class V>
bool TransientSet<V>::createCollection() {
    return false;
}

template <class V>
bool TransientSet<V>::deleteCollection() {
    return false;
}

template <class V>
bool TransientSet<V>::exists() const {
    return true;
}

template <class V>
bool TransientSet<V>::empty() const {
    return elements_.empty();
}

template <class V>
unsigned long long TransientSet<V>::size() const {
    return elements_.size();
}

template <class V>
void TransientSet<V>::clear() {
    elements_.clear();
    ++version_;
}

template <class V>
data_adaptor::Sequence* TransientSet<V>::elements() {
    return new SetSequence<V>(this);
}

template <class V>
bool TransientSet<V>::add(const data::Variable& value) {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    const auto place = elements_.lower_bound(converted.probe());
    if (place != elements_.end() && !elements_.key_comp()(converted.probe(), *place)) return false;
    elements_.emplace_hint(place, converted.element());
    ++version_;
    return true;
}

template <class V>
bool TransientSet<V>::remove(const data::Variable& value) {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    const auto found = elements_.find(converted.probe());
    if (found == elements_.end()) return false;
    elements_.erase(found);
    ++version_;
    return true;
}

template <class V>
bool TransientSet<V>::contains(const data::Variable& value) const {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    return elements_.find(converted.probe()) != elements_.end();
}

template <class V>
void TransientSet<V>::setEqualTo(const data_adaptor::Adaptor& other) {
    if (&other == this) return;
    const std::vector<data::Variable> incoming = elementsToCopy(other);
    // Built aside and swapped in only once every element went in, so that a
    // failing copy leaves the set as it was.
    Elements fresh(elements_.key_comp());
    for (const data::Variable& value : incoming) {
        const ConvertedValue<V> converted(
            details::requireElementSpecification(elementSpec_, data::LogicalType::Set), value);
        const auto place = fresh.lower_bound(converted.lookup());
        if (place != fresh.end() && !fresh.key_comp()(converted.lookup(), *place)) continue;
        fresh.emplace_hint(place, converted.element());
    }
    elements_.swap(fresh);
    ++version_;
}

template class TransientSet<BasicValue>;
template class TransientSet<AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
