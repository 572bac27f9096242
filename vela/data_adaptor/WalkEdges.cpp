/*
 * Collects handles on a walk's edges by running its edge sequence to the end, so that a caller can
 * change the walk afterwards without affecting the list.
 */
#include "vela/data_adaptor/WalkEdges.h"

#include "vela/data/DataError.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/Walk.h"

namespace vela {
namespace data_adaptor {
namespace details {

std::vector<data::Edge> edgesOf(const Walk& walk) {
    std::vector<data::Edge> edges;
    // Walking reads the walk and changes nothing in it.
    data::Sequence sequence(const_cast<Walk&>(walk).edges());
    while (sequence.next()) {
        data::Variable element;
        sequence.current(element);
        data::Edge edge = data::details::ValueAccess::get<data::Edge>(element);
        // Reporting abandons the whole list, so an empty edge anywhere in the source stops
        // Walk::setEqualTo before it has appended anything.
        if (!edge) data::report(data::DataError::NullAdaptor, "Edge");
        edges.push_back(edge);
    }
    return edges;
}

}  // namespace details
}  // namespace data_adaptor
}  // namespace vela
