/*
 * Walks the ordered container of a transient set with a single iterator. The first next() records
 * the set's version and goes to the beginning; later calls recheck that version before they
 * advance, and current() rechecks it before it copies the element out. Once ended_ is set, the
 * walk stays finished until reset().
 */
#include "vela/data_store/transient/SetSequence.h"

#include "vela/data/Variable.h"
#include "vela/data_adaptor/SequenceSpecification.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"

namespace vela {
namespace data_store {
namespace transient {

template <class V>
SetSequence<V>::SetSequence(TransientSet<V>* set)
    : Sequence(nullptr, nullptr),
      set_(set),
      ownSpec_(data_adaptor::details::sequenceSpecificationOf(set->elementSpecification())),
      position_(set->container().end()),
      version_(-1),
      started_(false),
      ended_(false) {
    // The base is constructed before ownSpec_ exists, so it starts with null and gets the
    // specification here.
    setSpecification(ownSpec_.get());
}

template <class V>
SetSequence<V>::~SetSequence() = default;

template <class V>
bool SetSequence<V>::stillValid() const {
    if (ended_) return false;
    if (set_.adaptor()->openForSequencing(version_)) ended_ = true;
    return !ended_;
}

template <class V>
bool SetSequence<V>::next() {
    const auto& elements = static_cast<const TransientSet<V>*>(set_.adaptor())->container();
    if (!started_) {
        started_ = true;
        set_.adaptor()->openForSequencing(version_);
        position_ = elements.begin();
    } else {
        // Checked before the increment, because a change may have invalidated position_, and an
        // ended walk must not step past end().
        if (!stillValid()) return false;
        ++position_;
    }
    ended_ = position_ == elements.end();
    return !ended_;
}

template <class V>
void SetSequence<V>::current(data::Variable& out) const {
    if (!started_ || !stillValid()) {
        out.clear();
        return;
    }
    position_->bindCopy(out);
}

template <class V>
void SetSequence<V>::reset() {
    started_ = false;
    ended_ = false;
    version_ = -1;
}

// The member definitions live in this source file, so another value kind needs its own
// instantiation here.
template class SetSequence<BasicValue>;
template class SetSequence<AccessorValue>;

}  // namespace transient
}  // namespace data_store
}  // namespace vela
