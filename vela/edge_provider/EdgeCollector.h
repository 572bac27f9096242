// What an edge provider hands the edges it generates to.
//
// An edge provider does not build a result of its own: whoever asks it for
// edges passes a collector, and the provider calls collect() once for each
// edge it finds, in its own order. The edge provider plug-in uses a
// collector that appends to a walk, whose edge sequence is the answer to
// Object::edges.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {
class Edge;
}

namespace edge_provider {

class VELA_API EdgeCollector {
public:
    EdgeCollector();
    EdgeCollector(const EdgeCollector& other);
    EdgeCollector& operator=(const EdgeCollector& other);
    virtual ~EdgeCollector();

    // Takes one edge that a provider found.
    virtual void collect(const data::Edge& edge) = 0;
};

}  // namespace edge_provider
}  // namespace vela
