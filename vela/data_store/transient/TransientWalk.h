// A walk held in memory by the transient store.
//
// A transient walk keeps its edges, in order, and keeps them alive; the
// same edge may come several times, and nothing checks that the edges join
// up. It only grows. Its edge sequence reads the walk's length at every
// step, so a sequence under way sees edges appended meanwhile.
#pragma once

#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/Walk.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_store {
namespace transient {

class VELA_API TransientWalk : public data_adaptor::Walk {
public:
    explicit TransientWalk(const data_store::DataStoreAdaptor* store);
    ~TransientWalk() override;

    TransientWalk(const TransientWalk&) = delete;
    TransientWalk& operator=(const TransientWalk&) = delete;

    unsigned long long length() const override;

    // Null for a walk without edges.
    data_adaptor::Edge* first() override;
    data_adaptor::Edge* last() override;

    // The edge at `position`, or null past the end.
    data_adaptor::Edge* edgeAt(unsigned long long position) const;

    // A new EdgeSequence over this walk.
    data_adaptor::Sequence* edges() override;

    // Appends the edges `walk` has when the call begins (this walk itself
    // included, which then doubles). A null walk reports
    // DataError::InvalidArgument; an empty edge in its sequence
    // DataError::NullAdaptor with "Edge".
    void append(const data_adaptor::Walk* walk) override;

    // Appends `edge`; null reports DataError::NullAdaptor with "Edge".
    void append(data_adaptor::Edge* edge) override;

private:
    std::vector<boost::intrusive_ptr<data_adaptor::Edge>> edges_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
