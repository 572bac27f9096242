/*
 * Implements a set held in memory whose elements stay in the order of its comparator, so that
 * membership is decided by ordered lookup. A value passed in is first converted using the set's
 * element specification; the lookup then uses the converted probe, and only an insertion asks the
 * conversion for an element to store. A version counter ties the changing methods to sequencing:
 * each change to the elements increments it, and openForSequencing() compares it with the number a
 * caller kept.
 */
#include "vela/data_store/transient/TransientSet.h"

#include <type_traits>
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

// The order is made from elementSpec_, so the class must declare elementSpec_ before elements_:
// members are initialised in declaration order.
template <class V>
TransientSet<V>::TransientSet(data::DataSpecification* spec, const DataStoreAdaptor* store)
    : Set(spec, store),
      ownSpec_(spec),
      elementSpec_(details::elementSpecificationOf(spec, data::LogicalType::Set)),
      elements_(SetOrder<Element>::madeFor(elementSpec_)),
      version_(0) {}

template <class V>
TransientSet<V>::~TransientSet() = default;

// With version_ at 5, a caller holding 3 gets true and its number becomes 5; asking again without
// a change in between gives false.
template <class V>
bool TransientSet<V>::openForSequencing(int& version) {
    const int current = static_cast<int>(version_);
    const bool changed = version != current;
    version = current;
    return changed;
}

// Does nothing, as exists() is true from construction on; deleteCollection() likewise leaves the
// elements in place.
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
    // Counts as a change even when the set was already empty.
    ++version_;
}

template <class V>
data_adaptor::Sequence* TransientSet<V>::elements() {
    return new SetSequence<V>(this);
}

namespace {

// Calls `walk` with the probe of `converted` in the form the set's order
// compares best (for Basic numbers of the common widths, one compared
// inline).
template <class Elements, class Converted, class Walk>
decltype(auto) withProbe(const Elements& elements, const Converted& converted, Walk&& walk) {
    // The choice is made at compile time, so an order without a withProbe() of its own still
    // compiles.
    if constexpr (std::is_same_v<typename Elements::key_compare, BasicKeyOrder>)
        return elements.key_comp().withProbe(converted.probe(), walk);
    else
        return walk(converted.probe());
}

}  // namespace

template <class V>
bool TransientSet<V>::add(const data::Variable& value) {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    const auto [place, present] = withProbe(elements_, converted, [this](const auto& probe) {
        const auto found = elements_.lower_bound(probe);
        // lower_bound() gives the first element not ordered before the probe, which equals it
        // unless the probe orders before that element. In {1, 3, 5}, probing 3 finds 3 and is
        // present; probing 4 finds 5, is absent, and 5 becomes the insertion hint.
        return std::make_pair(found, found != elements_.end() && !elements_.key_comp()(probe, *found));
    });
    if (present) return false;
    elements_.emplace_hint(place, converted.element());
    ++version_;
    return true;
}

template <class V>
bool TransientSet<V>::remove(const data::Variable& value) {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    const auto found =
        withProbe(elements_, converted, [this](const auto& probe) { return elements_.find(probe); });
    // A value that is not in the set leaves the version alone, so sequencing sees no change.
    if (found == elements_.end()) return false;
    elements_.erase(found);
    ++version_;
    return true;
}

template <class V>
bool TransientSet<V>::contains(const data::Variable& value) const {
    const ConvertedValue<V> converted(details::requireElementSpecification(elementSpec_, data::LogicalType::Set),
                                      value);
    return withProbe(elements_, converted,
                     [this](const auto& probe) { return elements_.find(probe) != elements_.end(); });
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
        // Skips a value equal to one already taken, so incoming 2, 1, 2 gives {1, 2}.
        if (place != fresh.end() && !fresh.key_comp()(converted.lookup(), *place)) continue;
        fresh.emplace_hint(place, converted.element());
    }
    elements_.swap(fresh);
    ++version_;
}

// The member templates are defined in this source file, so an element kind needs its instantiation
// here to link elsewhere.
template class TransientSet<BasicValue>;
template class TransientSet<AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
