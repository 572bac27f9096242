/*
 * Implements the list over ListElements<V>, adding a limit read once from the specification and a
 * version number by which sequences notice changes. Insert, append and removal by index check
 * first, then change the elements and count the version last, so a call that reports an error
 * counts nothing. The packed functions serve BasicValue lists; in an AccessorValue list they
 * decline with null or false.
 */
#include "vela/data_store/transient/TransientList.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/Variable.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/CollectionSupport.h"
#include "vela/platform/Error.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The largest number stands for "no limit", so the room checks need no separate case for it.
constexpr unsigned long long NoLimit = std::numeric_limits<unsigned long long>::max();

// Indexes and sizes reach the caller, in the list's errors, as 32-bit
// numbers: a list never makes room for more elements than those can count.
constexpr unsigned long long MostElements = static_cast<unsigned long long>(INT_MAX);

// A null specification, a facet of another kind and a storage size of 0 all give NoLimit.
unsigned long long fixedLimitOf(const data::DataSpecification* spec) {
    const auto* facet = spec != nullptr ? dynamic_cast<const data::ListFacet*>(spec->facet()) : nullptr;
    return facet != nullptr && facet->fixedStorageSize() != 0 ? facet->fixedStorageSize() : NoLimit;
}

}  // namespace

// elements_ is built from elementSpec_, so elementSpec_ must stay declared before it in the class.
template <class V>
TransientList<V>::TransientList(data::DataSpecification* spec, const DataStoreAdaptor* store)
    : List(spec, store),
      ownSpec_(spec),
      elementSpec_(details::elementSpecificationOf(spec, data::LogicalType::List)),
      elements_(elementSpec_),
      version_(0),
      fixedLimit_(fixedLimitOf(spec)) {}

template <class V>
TransientList<V>::~TransientList() = default;

// Tells whether the caller's version is out of date and brings it up to date: a caller holding 3
// while the list is at 5 gets true and 5, and a second call gives false.
template <class V>
bool TransientList<V>::openForSequencing(int& version) {
    const int current = static_cast<int>(version_);
    const bool changed = version != current;
    version = current;
    return changed;
}

template <class V>
bool TransientList<V>::createCollection() {
    return false;
}

template <class V>
bool TransientList<V>::deleteCollection() {
    return false;
}

template <class V>
bool TransientList<V>::exists() const {
    return true;
}

template <class V>
bool TransientList<V>::empty() const {
    return elements_.empty();
}

template <class V>
unsigned long long TransientList<V>::size() const {
    return elements_.size();
}

template <class V>
void TransientList<V>::clear() {
    elements_.clear();
    // Counted even when the list was empty already.
    ++version_;
}

// Does not return, so the callers go on to use the index without a further test.
template <class V>
void TransientList<V>::reportOutOfRange(unsigned long long index) const {
    data::report(data::DataError::OutOfRange, details::reportedNumber(index), 0,
                 details::reportedNumber(elements_.size()));
}

template <class V>
void TransientList<V>::elementAt(unsigned long long index, data::Variable& out) const {
    if (index >= elements_.size()) reportOutOfRange(index);
    elements_.bind(index, out);
}

template <class V>
bool TransientList<V>::bindElement(unsigned long long index, data::Variable& out) const {
    if (index >= elements_.size()) reportOutOfRange(index);
    return elements_.bindBorrowed(index, out, const_cast<TransientList*>(this));
}

template <class V>
const void* TransientList<V>::packedElements(const data::DataSpecification* layout, unsigned long long first,
                                             std::size_t count) const {
    if constexpr (std::is_same_v<V, BasicValue>) {
        // The layout is matched by address, not by content. Testing `first` before subtracting
        // keeps the unsigned difference from wrapping: with 10 elements and first 8, a count of 2
        // passes and a count of 3 gives null.
        if (layout == nullptr || layout != elementSpec_ || first > elements_.size() ||
            count > elements_.size() - first)
            return nullptr;
        return elements_.packed(static_cast<std::size_t>(first));
    } else {
        return nullptr;
    }
}

template <class V>
bool TransientList<V>::appendPacked(const data::DataSpecification* layout, const void* values, std::size_t count) {
    if constexpr (std::is_same_v<V, BasicValue>) {
        if (layout == nullptr || layout != elementSpec_) return false;
        details::requireElementSpecification(elementSpec_, data::LogicalType::List);
        // As many as the fixed limit leaves room for, as one append after
        // the other would have appended before the first refusal.
        const std::size_t room = elements_.size() >= fixedLimit_
                                     ? 0
                                     : static_cast<std::size_t>(std::min<unsigned long long>(
                                           count, fixedLimit_ - elements_.size()));
        elements_.appendPacked(values, room);
        // One count for each element, as single appends would give. With a limit of 10, 8 elements
        // and a count of 5, room is 2: two elements go in, the version rises by 2 and the next
        // line reports the limit.
        version_ += static_cast<unsigned int>(room);
        // Room falls short only when the list is now full, so this call reports and true is not
        // returned. The elements already appended stay.
        if (room < count) requireRoom();
        return true;
    } else {
        return false;
    }
}

template <class V>
unsigned long long TransientList<V>::capacity() const {
    return elements_.capacity();
}

template <class V>
unsigned long long TransientList<V>::fixedCapacity() const {
    // Turns the internal marker back into the 0 that callers expect for "no limit".
    return fixedLimit_ == NoLimit ? 0 : fixedLimit_;
}

template <class V>
unsigned long long TransientList<V>::fixedSize() const {
    return 0;
}

template <class V>
void TransientList<V>::reserve(unsigned long long count) {
    // With the count held to the smaller of both bounds, the cast to size_t below loses nothing.
    const unsigned long long most = std::min<unsigned long long>(MostElements, elements_.max_size());
    if (count > most) error::Error::outOfRange(count, 0ULL, most, "count");
    try {
        elements_.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        const std::string detail = std::to_string(count) + " elements";
        error::Error::overflow("Not enough memory to reserve room in the list", detail.c_str());
    }
    // Reached only after a successful reserve, and counted even when the capacity was large enough
    // before.
    ++version_;
}

// Asks for room for one more element, so it has to run before the element goes in.
template <class V>
void TransientList<V>::requireRoom() const {
    if (elements_.size() >= fixedLimit_)
        data::report(data::DataError::ListCapactityExceeded, details::reportedNumber(fixedLimit_));
}

template <class V>
void TransientList<V>::insert(unsigned long long index, const data::Variable& value) {
    // An index equal to the size is allowed and inserts at the end.
    if (index > elements_.size()) reportOutOfRange(index);
    // A fixed capacity holds for every way in, not only for append.
    requireRoom();
    elements_.insert(static_cast<std::size_t>(index),
                     details::requireElementSpecification(elementSpec_, data::LogicalType::List), value);
    ++version_;
}

template <class V>
void TransientList<V>::append(const data::Variable& value) {
    requireRoom();
    elements_.insert(elements_.size(), details::requireElementSpecification(elementSpec_, data::LogicalType::List),
                     value);
    ++version_;
}

template <class V>
void TransientList<V>::remove(unsigned long long index) {
    if (index >= elements_.size()) reportOutOfRange(index);
    elements_.erase(static_cast<std::size_t>(index));
    ++version_;
}

// Stops at the first match, so removing 4 from 4, 7, 4 leaves 7, 4. Without a match the version
// stays as it is.
template <class V>
void TransientList<V>::remove(const data::Variable& value) {
    for (std::size_t element = 0; element < elements_.size(); ++element) {
        if (elements_.compare(element, value) == 0) {
            elements_.erase(element);
            ++version_;
            return;
        }
    }
}

template <class V>
void TransientList<V>::setEqualTo(const data_adaptor::Adaptor& other) {
    // Copying a list onto itself changes nothing and counts no version.
    if (&other == this) return;
    const std::vector<data::Variable> incoming = elementsToCopy(other);
    // Built aside and swapped in only once every element went in, so that a
    // failing copy leaves the list as it was.
    if (incoming.size() > fixedLimit_)
        data::report(data::DataError::ListCapactityExceeded, details::reportedNumber(fixedLimit_));
    ListElements<V> fresh(elementSpec_);
    fresh.reserve(incoming.size());
    for (const data::Variable& value : incoming)
        fresh.insert(fresh.size(), details::requireElementSpecification(elementSpec_, data::LogicalType::List), value);
    // The former elements move into `fresh` and are destroyed when the function returns, after the
    // version has been counted.
    elements_.swap(fresh);
    ++version_;
}

// The member definitions are in this source file, so another element kind needs its own
// instantiation here to link.
template class TransientList<BasicValue>;
template class TransientList<AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
