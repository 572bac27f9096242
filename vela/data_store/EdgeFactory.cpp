/*
 * Turns the edge and walk adaptors made by the details functions into handles, passing an edge's
 * four parts on unchecked, empty ones included.
 */
#include "vela/data_store/EdgeFactory.h"

#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/Walk.h"
#include "vela/data_store/FactoryAdaptors.h"

namespace vela {
namespace data {

Walk createWalk() { return Walk(data_store::details::createWalk()); }

Edge createEdge(Object from, Attribute attribute, Object edgeData, Object to) {
    return Edge(data_store::details::createEdge(from, attribute, edgeData, to));
}

}  // namespace data
}  // namespace vela
