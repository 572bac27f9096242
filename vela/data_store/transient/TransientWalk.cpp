/*
 * Keeps a walk's edges as counted pointers in one vector, so lookups lend a plain pointer without
 * adding a reference for the caller. Both appends add at the back only, and so positions already
 * handed out keep their edge.
 */
#include "vela/data_store/transient/TransientWalk.h"

#include "vela/data/DataError.h"
#include "vela/data_adaptor/WalkEdges.h"
#include "vela/data_store/transient/EdgeSequence.h"

namespace vela {
namespace data_store {
namespace transient {

TransientWalk::TransientWalk(const data_store::DataStoreAdaptor* store) : Walk(store) {}

TransientWalk::~TransientWalk() = default;

unsigned long long TransientWalk::length() const { return edges_.size(); }

data_adaptor::Edge* TransientWalk::first() { return edges_.empty() ? nullptr : edges_.front().get(); }

data_adaptor::Edge* TransientWalk::last() { return edges_.empty() ? nullptr : edges_.back().get(); }

data_adaptor::Edge* TransientWalk::edgeAt(unsigned long long position) const {
    // Compared at full width before the cast, so a huge position cannot be narrowed into a valid
    // index.
    return position < edges_.size() ? edges_[static_cast<std::size_t>(position)].get() : nullptr;
}

data_adaptor::Sequence* TransientWalk::edges() { return new EdgeSequence(this); }

void TransientWalk::append(const data_adaptor::Walk* walk) {
    if (walk == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "walk");
    // Taken before the first append: a walk appended to itself would
    // otherwise keep finding the edges it adds.
    const std::vector<data::Edge> added = data_adaptor::details::edgesOf(*walk);
    edges_.reserve(edges_.size() + added.size());
    // Each new intrusive_ptr counts its own reference, which keeps the edge alive once `added` is
    // gone.
    for (const data::Edge& edge : added) edges_.emplace_back(edge.adaptor());
}

void TransientWalk::append(data_adaptor::Edge* edge) {
    if (edge == nullptr) data::report(data::DataError::NullAdaptor, "Edge");
    edges_.emplace_back(edge);
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
