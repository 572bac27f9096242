/*
 * Forwards walk operations to the adaptor behind the handle and wraps the edges and sequences that
 * come back in handles of their own. Calls go through adaptor(), which deals with an empty handle
 * before the pointer is used, so no method here tests for null itself.
 */
#include "vela/data/accessors/Walk.h"

#include "vela/data/DataError.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/Walk.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Walk";
}

Walk::Walk() = default;
Walk::Walk(data_adaptor::Walk* adaptor) : Accessor(adaptor) {}
Walk::Walk(const Walk& other) = default;
// A moved-from handle keeps its walk, as every handle does.
Walk::Walk(Walk&& other) : Accessor(static_cast<const Accessor&>(other)) {}
Walk& Walk::operator=(const Walk& other) = default;
Walk& Walk::operator=(Walk&& other) { return *this = static_cast<const Walk&>(other); }
Walk::~Walk() = default;

data_adaptor::Walk* Walk::adaptor() const { return static_cast<data_adaptor::Walk*>(requireAdaptor(kHandleName)); }

unsigned long long Walk::length() const { return adaptor()->length(); }

Edge Walk::first() const { return Edge(adaptor()->first()); }

Edge Walk::last() const { return Edge(adaptor()->last()); }

Sequence Walk::edges() const { return Sequence(adaptor()->edges()); }

void Walk::append(const Edge& edge) {
    data_adaptor::Walk* walk = adaptor();
    walk->append(edge.adaptor());
}

void Walk::append(const Walk& walk) {
    data_adaptor::Walk* target = adaptor();
    target->append(static_cast<const data_adaptor::Walk*>(walk.adaptor()));
}

void Walk::accept(DataVisitor& visitor) {
    // The result is dropped: the call makes an empty handle report before the visitor hears
    // visitStart.
    adaptor();
    if (!visitor.visitStart(*this)) return;
    Sequence steps = edges();
    // next() comes before the first current(), so a walk without edges goes straight to visitEnd.
    // Edges the visitor appends on the way are visited too; appending one in every visitMiddle
    // would keep this loop going.
    while (steps.next()) {
        Variable element;
        steps.current(element);
        const Edge edge = details::ValueAccess::get<Edge>(element);
        if (!visitor.visitMiddle(*this, edge)) break;
    }
    visitor.visitEnd(*this);
}

}  // namespace data
}  // namespace vela
