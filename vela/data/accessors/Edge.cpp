/*
 * Reads the parts of a graph edge by asking its adaptor and wrapping each returned pointer in a
 * handle of the matching kind. The Edge handle caches none of them, so each call asks the adaptor
 * again.
 */
#include "vela/data/accessors/Edge.h"

#include "vela/data/DataVisitor.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Edge";
}

Edge::Edge() = default;
Edge::Edge(data_adaptor::Edge* adaptor) : Accessor(adaptor) {}
Edge::Edge(const Edge& other) = default;
// A moved-from handle keeps its edge, as every handle does.
Edge::Edge(Edge&& other) : Accessor(static_cast<const Accessor&>(other)) {}
Edge& Edge::operator=(const Edge& other) = default;
Edge& Edge::operator=(Edge&& other) { return *this = static_cast<const Edge&>(other); }
Edge::~Edge() = default;

// The unchecked cast needs the complete data_adaptor::Edge type and relies on the constructor
// taking no other kind of adaptor.
data_adaptor::Edge* Edge::adaptor() const { return static_cast<data_adaptor::Edge*>(requireAdaptor(kHandleName)); }

Object Edge::from() const { return Object(adaptor()->from()); }

Reference Edge::fromReference() const { return Reference(adaptor()->fromReference()); }

Attribute Edge::attribute() const { return Attribute(adaptor()->attribute()); }

Utf8String Edge::label() const { return Utf8String(adaptor()->label()); }

Object Edge::edgeData() const { return Object(adaptor()->edgeData()); }

Reference Edge::edgeDataReference() const { return Reference(adaptor()->edgeDataReference()); }

Object Edge::to() const { return Object(adaptor()->to()); }

Reference Edge::toReference() const { return Reference(adaptor()->toReference()); }

// By the rule in the header the `from` object plays no part, so edges that differ only in where
// they start share a hash code.
std::string Edge::hashCode() const { return adaptor()->hashCode(); }

void Edge::accept(DataVisitor& visitor) {
    // Called only for its check: an empty handle is reported here before the visitor is involved,
    // whereas the base accept would pass it on as visit(false).
    adaptor();
    visitor.visit(*this);
}

}  // namespace data
}  // namespace vela
