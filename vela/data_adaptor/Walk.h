// The adaptor interface of walks: paths made of edges, in order.
//
// A walk grows by appending only. Every walk has the standard Walk
// specification. Any two walks compare equal. Copying a walk into another
// appends: the edges already there stay, those of the source follow them.
#pragma once

#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data_adaptor {

class Edge;
class Sequence;

class VELA_API Walk : public Adaptor {
public:
    ~Walk() override;

    // 0 for any two walks.
    int compare(const Adaptor& other) const override;

    // Appends `other`'s edges, in order, after the edges this walk already
    // has; the edges are shared, not copied. The edges are taken as they are
    // when the call begins, so a walk copied into itself doubles and the
    // call ends. A value that is not a walk reports
    // DataError::IncompatibleValue; an empty edge in `other`'s sequence
    // DataError::NullAdaptor with "Edge".
    void setEqualTo(const Adaptor& other) override;

    // The number of edges.
    virtual unsigned long long length() const = 0;

    // The first and last edge, or null for an empty walk.
    virtual Edge* first() = 0;
    virtual Edge* last() = 0;

    // A new sequence of the edges, in walk order.
    virtual Sequence* edges() = 0;

    // Appends every edge of `walk`, or one edge.
    virtual void append(const Walk* walk) = 0;
    virtual void append(Edge* edge) = 0;

protected:
    explicit Walk(const data_store::DataStoreAdaptor* dataStore);

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
