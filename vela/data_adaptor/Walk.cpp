/*
 * Gives walks their common specification, a comparison that treats them as equal, and copying by
 * appending. Copying first collects the source's edges through details::edgesOf, then passes them
 * one by one to the concrete walk's append.
 */
#include "vela/data_adaptor/Walk.h"

#include <vector>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Walk.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/WalkEdges.h"

namespace vela {
namespace data_adaptor {

Walk::Walk(const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(data::SpecificationForBase<data::Walk>::get(), dataStore) {}

Walk::~Walk() = default;

const char* Walk::typeName() const { return "vela::data_adaptor::Walk"; }

int Walk::compare(const Adaptor&) const { return 0; }

void Walk::setEqualTo(const Adaptor& other) {
    const auto* source = dynamic_cast<const Walk*>(&other);
    if (source == nullptr) {
        const data::DataSpecification* theirs = other.specification(true);
        const data::DataSpecification* mine = specification(true);
        // report must not return here, because source is null and is dereferenced below.
        data::report(data::DataError::IncompatibleValue, theirs ? theirs->toString() : "",
                     mine ? mine->toString() : "");
    }
    // Taken before the first append, so that copying a walk into itself
    // does not read edges it is adding.
    const std::vector<data::Edge> edges = details::edgesOf(*source);
    // A walk of three edges copied into itself appends exactly three and ends with six. Edges
    // already appended stay if a later append fails.
    for (const data::Edge& edge : edges) append(edge.adaptor());
}

}  // namespace data_adaptor
}  // namespace vela
