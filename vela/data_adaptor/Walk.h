// The adaptor interface of walks: paths made of edges, in order.
//
// A walk grows by appending only. Every walk has the standard Walk
// specification. Any two walks compare equal.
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
