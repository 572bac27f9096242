// The sequence over the edges of a transient walk.
//
// TransientWalk::edges() hands one out. Its cursor is a position in the walk,
// and the walk's length is read again at every step, so a walk that grows
// during the walk is walked to its new end. Each step yields an Edge value.
// The sequence keeps its walk alive; it belongs to no data store.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/accessors/Walk.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_store {
namespace transient {

class TransientWalk;

class VELA_API EdgeSequence : public data_adaptor::Sequence {
public:
    // Walks `walk`, which it keeps alive. Its specification is a Sequence of
    // the standard Edge specification.
    explicit EdgeSequence(TransientWalk* walk);
    ~EdgeSequence() override;

    // The edge at the cursor as an Edge value; a null Variable before the
    // first next() and after the last.
    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    TransientWalk* walk() const;

    data::Walk walk_;
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    long long position_;
    bool valid_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
