/*
 * Supplies the behaviour that edges share whatever store holds them: comparison, copying from
 * another edge and a text key. Everything goes through the virtual accessors for the four parts,
 * so this code keeps no state of its own. Copying checks the other adaptor fully before it sets
 * the first part.
 */
#include "vela/data_adaptor/Edge.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Utf8String.h"

namespace vela {
namespace data_adaptor {

namespace {

// An object's identifier as a decimal number; a missing object adds nothing.
void appendIdentifier(const Object* object, std::string& text) {
    if (object == nullptr) return;
    data::Variable identifier;
    object->identifier(identifier);
    text += std::to_string(data::details::ValueAccess::get<unsigned long long>(identifier));
}

}  // namespace

Edge::Edge(const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(data::SpecificationForBase<data::Edge>::get(), dataStore) {}

Edge::~Edge() = default;

const char* Edge::typeName() const { return "vela::data_adaptor::Edge"; }

int Edge::compare(const Adaptor&) const { return 0; }

void Edge::setEqualTo(const Adaptor& other) {
    const data::DataSpecification* theirs = other.specification(true);
    const Edge* otherEdge = dynamic_cast<const Edge*>(&other);
    // This test has to come before the next one, which reads the logical type through the pointer;
    // report() does not return.
    if (theirs == nullptr) data::report(data::DataError::NullDataSpecification);
    if (otherEdge == nullptr || theirs->logicalType() != data::LogicalType::Edge) {
        const data::DataSpecification* mine = specification(true);
        data::report(data::DataError::IncompatibleValue, theirs->toString(), mine ? mine->toString() : "");
    }
    // The parts are read through the other edge's own (non-const) slots;
    // reading changes nothing.
    Edge& source = const_cast<Edge&>(*otherEdge);
    setFrom(source.from());
    setAttribute(source.attribute());
    setEdgeData(source.edgeData());
    setTo(source.to());
}

std::string Edge::hashCode() {
    std::string text;
    // Edge data takes precedence, and the label is read only without it. The pieces are joined
    // without a separator: edge data 12 and a target 7 give "127", while a label "owns" and the
    // same target give "owns7". An edge with none of these parts gives an empty text.
    if (const Object* data = edgeData()) {
        appendIdentifier(data, text);
    } else if (const Utf8String* name = label()) {
        if (const char* contents = name->getImpl()) text += contents;
    }
    appendIdentifier(to(), text);
    return text;
}

}  // namespace data_adaptor
}  // namespace vela
