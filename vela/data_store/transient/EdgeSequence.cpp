/*
 * Steps an index over a transient walk's edges. next() moves the index and records whether it
 * stands on an edge, and current() asks the walk for the edge at that index. reset() puts the
 * cursor back before the first edge.
 */
#include "vela/data_store/transient/EdgeSequence.h"

#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/SequenceSpecification.h"
#include "vela/data_store/transient/TransientWalk.h"

namespace vela {
namespace data_store {
namespace transient {

EdgeSequence::EdgeSequence(TransientWalk* walk)
    : Sequence(nullptr, nullptr),
      walk_(walk),
      ownSpec_(data_adaptor::details::sequenceSpecificationOf(data::SpecificationForBase<data::Edge>::get())),
      position_(-1),
      valid_(false) {
    // ownSpec_ is built after the base class, so the specification can only be handed over here in
    // the body.
    setSpecification(ownSpec_.get());
}

EdgeSequence::~EdgeSequence() = default;

TransientWalk* EdgeSequence::walk() const { return static_cast<TransientWalk*>(walk_.adaptor()); }

bool EdgeSequence::next() {
    const auto count = static_cast<long long>(walk()->length());
    // With three edges the cursor stops at 2 and stays there, so an edge added later is reached by
    // a further call.
    if (count == 0 || position_ >= count - 1) {
        valid_ = false;
        return false;
    }
    ++position_;
    valid_ = true;
    return true;
}

void EdgeSequence::current(data::Variable& out) const {
    data_adaptor::Edge* edge = nullptr;
    if (valid_ && position_ >= 0) edge = walk()->edgeAt(static_cast<unsigned long long>(position_));
    if (edge == nullptr) {
        out.clear();
        return;
    }
    data::details::ValueAccess::setVariable(out, nullptr, data::SpecificationForBase<data::Edge>::get(), edge);
}

void EdgeSequence::reset() {
    position_ = -1;
    valid_ = false;
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
