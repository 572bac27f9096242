#include "vela/data_store/transient/TransientSet.h"

#include <utility>

#include "vela/data/Variable.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/CollectionSupport.h"
#include "vela/data_store/transient/SetSequence.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// A value converted into the element type, to look for and to insert.
template <class V>
struct ConvertedValue;

// Basic: the value in a Variable of the element specification that keeps it
// in its own bytes; a cell is made only when the value goes into the set.
template <>
struct ConvertedValue<BasicValue> {
    ConvertedValue(data::DataSpecification* element, const data::Variable& value) : key(element) { key = value; }
    const data::Variable& lookup() const { return key; }
    BasicKey element() const { return BasicKey::madeFrom(key); }

    data::Variable key;
};

// Any other type: the deep copy that would go into the set.
template <>
struct ConvertedValue<AccessorValue> {
    ConvertedValue(data::DataSpecification* element, const data::Variable& value)
        : copy(AccessorValue::madeFor(element)) {
        copy.assign(value);
    }
    const AccessorValue& lookup() const { return copy; }
    AccessorValue element() const { return copy; }

    AccessorValue copy;
};

}  // namespace

template <class V>
TransientSet<V>::TransientSet(data::DataSpecification* spec, const DataStoreAdaptor* store)
    : Set(spec, store),
      ownSpec_(spec),
      elementSpec_(details::elementSpecificationOf(spec, data::LogicalType::Set)),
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
    const auto place = elements_.lower_bound(converted.lookup());
    if (place != elements_.end() && Element::compare(*place, converted.lookup()) == 0) return false;
    elements_.emplace_hint(place, converted.element());
    ++version_;
    return true;
}

template <class V>
bool TransientSet<V>::remove(const data::Variable& value) {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    const auto found = elements_.find(converted.lookup());
    if (found == elements_.end()) return false;
    elements_.erase(found);
    ++version_;
    return true;
}

template <class V>
bool TransientSet<V>::contains(const data::Variable& value) const {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    return elements_.find(converted.lookup()) != elements_.end();
}

template class TransientSet<BasicValue>;
template class TransientSet<AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
