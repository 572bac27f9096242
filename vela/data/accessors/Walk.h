// The handle of a walk: a path made of edges, in order.
//
// A Walk handle holds one counted reference to a data_adaptor::Walk, or
// none, and forwards to it. Walks are made empty by createWalk
// (vela/data_store/EdgeFactory.h) and grow by appending edges or whole
// walks; nothing checks that the edges join up.
//
//     Walk path = createWalk();
//     path.append(aliceKnowsBob);
//     path.append(bobKnowsCarol);
//     Sequence steps = path.edges();   // Edge values, in walk order
//
// Every operation reports DataError::NullAdaptor with "Walk" on an empty
// handle.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/data/accessors/Edge.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Walk;
}

namespace data {

class Sequence;

class VELA_API Walk : public Accessor {
public:
    Walk();
    // Takes one reference on `adaptor` when it is not null.
    explicit Walk(data_adaptor::Walk* adaptor);
    Walk(const Walk& other);
    Walk(Walk&& other);
    Walk& operator=(const Walk& other);
    Walk& operator=(Walk&& other);
    ~Walk() override;

    // The number of edges.
    unsigned long long length() const;

    // The first and the last edge; empty handles for a walk without edges.
    Edge first() const;
    Edge last() const;

    // A new sequence of the edges as Edge values, in walk order. It sees
    // edges appended while it is under way.
    Sequence edges() const;

    // Appends one edge (the same edge may come more than once). An empty
    // `edge` reports DataError::NullAdaptor with "Edge".
    void append(const Edge& edge);

    // Appends the edges that `walk` has when the call begins, in order; a
    // walk appended to itself doubles. An empty `walk` reports
    // DataError::NullAdaptor with "Walk".
    void append(const Walk& walk);

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Walk".
    data_adaptor::Walk* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle with each edge
    // in walk order until one answers false; then visitEnd(*this).
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
