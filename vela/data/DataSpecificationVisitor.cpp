/*
 * Walks a specification and the specifications nested in it, depth first. visit() picks the
 * handler for the logical type and passes it the encoding, storage or facet that matters for that
 * type; the default handlers of compound types call visit() again on the nested specifications,
 * while the others do nothing. A handler that replaces a compound default therefore has to
 * continue the walk itself if the nested specifications are to be seen. A map from integers to
 * lists of reals runs visitMap, visitInteger, visitList and visitReal, in that order.
 */
#include "vela/data/DataSpecificationVisitor.h"

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"

namespace vela {
namespace data {

DataSpecificationVisitor::~DataSpecificationVisitor() = default;

// The facet pointer given to a handler is borrowed from `spec`, so it must not be kept beyond the
// life of the specification.
void DataSpecificationVisitor::visit(const DataSpecification& spec) {
    const unsigned short encoding = spec.encoding();
    const unsigned short storage = spec.storage();
    const DataSpecificationFacet* facet = spec.facet();
    switch (spec.logicalType()) {
        case LogicalType::Boolean: visitBoolean(encoding, storage); break;
        case LogicalType::Character: visitCharacter(encoding, storage); break;
        case LogicalType::Integer: visitInteger(encoding, storage); break;
        case LogicalType::Real: visitReal(encoding, storage); break;
        // Here and below the cast gives null both when there is no facet and when the facet is of
        // another class, such as a plain CollectionFacet on a List. Handlers must test for null
        // before they use it.
        case LogicalType::String: visitString(encoding, storage, dynamic_cast<const StringFacet*>(facet)); break;
        case LogicalType::Date: visitDate(encoding); break;
        case LogicalType::Time: visitTime(encoding); break;
        case LogicalType::DateTime: visitDateTime(encoding); break;
        case LogicalType::DateTimeOffset: visitDateTimeOffset(encoding); break;
        case LogicalType::Interval: visitInterval(encoding); break;
        case LogicalType::Guid: visitGuid(encoding, storage); break;
        case LogicalType::Reference: visitReference(dynamic_cast<const ReferenceFacet*>(facet)); break;
        case LogicalType::Object: visitObject(dynamic_cast<const ObjectFacet*>(facet)); break;
        case LogicalType::List: visitList(storage, dynamic_cast<const ListFacet*>(facet)); break;
        case LogicalType::Set: visitSet(dynamic_cast<const SetFacet*>(facet)); break;
        case LogicalType::Map: visitMap(dynamic_cast<const MapFacet*>(facet)); break;
        case LogicalType::Sequence: visitSequence(dynamic_cast<const SequenceFacet*>(facet)); break;
        case LogicalType::Edge: visitEdge(); break;
        case LogicalType::Walk: visitWalk(); break;
        case LogicalType::Property: visitProperty(); break;
        case LogicalType::Attribute: visitAttribute(); break;
        case LogicalType::Class: visitClass(); break;
        // A logical type that matches no single case calls no handler and raises no error.
        default: break;  // categories and other unions of bits
    }
}

void DataSpecificationVisitor::visitBoolean(unsigned short, unsigned short) {}
void DataSpecificationVisitor::visitCharacter(unsigned short, unsigned short) {}
void DataSpecificationVisitor::visitInteger(unsigned short, unsigned short) {}
void DataSpecificationVisitor::visitReal(unsigned short, unsigned short) {}
void DataSpecificationVisitor::visitString(unsigned short, unsigned short, const StringFacet*) {}
void DataSpecificationVisitor::visitDate(unsigned short) {}
void DataSpecificationVisitor::visitTime(unsigned short) {}
void DataSpecificationVisitor::visitDateTime(unsigned short) {}
void DataSpecificationVisitor::visitDateTimeOffset(unsigned short) {}
void DataSpecificationVisitor::visitInterval(unsigned short) {}
void DataSpecificationVisitor::visitGuid(unsigned short, unsigned short) {}

// Goes on to the identifier specification only; the referenced class is not entered, so a class
// looked up lazily is not resolved by the walk.
void DataSpecificationVisitor::visitReference(const ReferenceFacet* facet) {
    if (facet && facet->identifierSpecification()) visit(*facet->identifierSpecification());
}

// The walk ends at an object: its class is not opened, so classes that refer to each other cannot
// make it run in circles.
void DataSpecificationVisitor::visitObject(const ObjectFacet*) {}

void DataSpecificationVisitor::visitList(unsigned short, const ListFacet* facet) {
    if (facet && facet->elementSpecification()) visit(*facet->elementSpecification());
}

void DataSpecificationVisitor::visitSet(const SetFacet* facet) {
    if (facet && facet->elementSpecification()) visit(*facet->elementSpecification());
}

// The key is visited before the value, and each is skipped on its own when null, so a map without
// a key specification still has its value visited.
void DataSpecificationVisitor::visitMap(const MapFacet* facet) {
    if (!facet) return;
    if (facet->keySpecification()) visit(*facet->keySpecification());
    if (facet->elementSpecification()) visit(*facet->elementSpecification());
}

void DataSpecificationVisitor::visitSequence(const SequenceFacet* facet) {
    if (facet && facet->elementSpecification()) visit(*facet->elementSpecification());
}

void DataSpecificationVisitor::visitEdge() {}
void DataSpecificationVisitor::visitWalk() {}
void DataSpecificationVisitor::visitProperty() {}
void DataSpecificationVisitor::visitAttribute() {}
void DataSpecificationVisitor::visitClass() {}

}  // namespace data
}  // namespace vela
