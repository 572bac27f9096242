/*
 * Walks a transient map with one of the map's own iterators and shows either the key or the value
 * of each entry. The first next() records the map's version and takes the first entry, and later
 * calls check for changes before they move. ended_ covers both running off the end and a changed
 * map, and it holds until reset().
 */
#include "vela/data_store/transient/MapSequence.h"

#include "vela/data/Variable.h"
#include "vela/data_adaptor/SequenceSpecification.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"

namespace vela {
namespace data_store {
namespace transient {

template <class K, class V>
MapSequence<K, V>::MapSequence(TransientMap<K, V>* map, MapSide side)
    : Sequence(nullptr, nullptr),
      map_(map),
      ownSpec_(data_adaptor::details::sequenceSpecificationOf(side == MapSide::Keys ? map->keySpec()
                                                                                   : map->valueSpec())),
      position_(map->container().end()),
      side_(side),
      version_(-1),
      started_(false),
      ended_(false) {
    setSpecification(ownSpec_.get());
}

template <class K, class V>
MapSequence<K, V>::~MapSequence() = default;

template <class K, class V>
bool MapSequence<K, V>::stillValid() const {
    // A finished walk stays finished, so next() never advances an iterator that already stands at
    // the end.
    if (ended_) return false;
    if (map_.adaptor()->openForSequencing(version_)) ended_ = true;
    return !ended_;
}

template <class K, class V>
bool MapSequence<K, V>::next() {
    const auto& entries = static_cast<const TransientMap<K, V>*>(map_.adaptor())->container();
    if (!started_) {
        started_ = true;
        map_.adaptor()->openForSequencing(version_);
        position_ = entries.begin();
    } else {
        // The check must come before the increment, because a removed entry leaves the iterator
        // unusable.
        if (!stillValid()) return false;
        ++position_;
    }
    // For an empty map begin() equals end(), so the first call already answers false.
    ended_ = position_ == entries.end();
    return !ended_;
}

template <class K, class V>
void MapSequence<K, V>::current(data::Variable& out) const {
    if (!started_ || !stillValid()) {
        out.clear();
        return;
    }
    if (side_ == MapSide::Keys)
        position_->first.bindCopy(out);
    else
        position_->second.bind(out);
}

template <class K, class V>
void MapSequence<K, V>::reset() {
    // position_ needs no reset, since the next call to next() takes begin() afresh and current()
    // does not read it before then.
    started_ = false;
    ended_ = false;
    version_ = -1;
}

// The member definitions are visible only in this source file, so every key and value pairing that
// is used must be instantiated here.
template class MapSequence<BasicValue, BasicValue>;
template class MapSequence<BasicValue, AccessorValue>;
template class MapSequence<AccessorValue, BasicValue>;
template class MapSequence<AccessorValue, AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
