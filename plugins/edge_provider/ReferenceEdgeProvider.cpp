/*
 * Turns the references held by an attribute into edges. collectEdges decides from the attribute's
 * specification, before it reads any value, whether it has a single reference, a list of them or a
 * set of them, and reports any other attribute as an invalid argument. Each reference then passes
 * through follow, which either hands the collector one edge or silently leaves the reference out.
 */
#include "ReferenceEdgeProvider.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_store/EdgeFactory.h"
#include "vela/edge_provider/EdgeCollector.h"

namespace vela {
namespace edge_provider_plugin {

namespace {

using data::details::ValueAccess;

// One edge for `element` when it is a reference to an object that can be
// found and, with a first class, is of that class.
void follow(data::Object& from, data::Attribute& attribute, const data::Class& firstClass,
            const data::Variable& element, edge_provider::EdgeCollector& collector) {
    const data::Reference reference = ValueAccess::get<data::Reference>(element);
    // An empty accessor and a null reference are separate cases; neither is an error, and neither
    // gives an edge.
    if (!reference || reference.isNull()) return;
    // The class tells whether the target can still be found at all.
    const data::Class targetClass = reference.referencedObjectClass();
    if (!targetClass) return;
    // Without a first class every target passes. With one, objects of its subclasses pass too, as
    // isKindOf looks up the superclass chain.
    if (firstClass && !targetClass.isKindOf(firstClass)) return;
    // The target object itself is asked for only here, after the class tests, so references
    // filtered out are never followed to their objects.
    collector.collect(data::createEdge(from, attribute, data::Object(), reference.referencedObject()));
}

// Nothing is filtered for repeats: a list holding the same reference twice gives two edges.
void followAll(data::Object& from, data::Attribute& attribute, const data::Class& firstClass,
               data::Sequence elements, edge_provider::EdgeCollector& collector) {
    while (elements.next()) follow(from, attribute, firstClass, elements.current(), collector);
}

// The element specification of a list or set specification, or null.
const data::DataSpecification* elementOf(const data::DataSpecification* spec) {
    // dynamic_cast gives null both for a null facet and for one of another kind, so specifications
    // without elements end up as null here.
    const auto* facet = spec != nullptr ? dynamic_cast<const data::SequenceableFacet*>(spec->facet()) : nullptr;
    return facet != nullptr ? facet->elementSpecification() : nullptr;
}

bool isReference(const data::DataSpecification* spec) {
    return spec != nullptr && spec->logicalType() == data::LogicalType::Reference;
}

}  // namespace

// The base gets an empty class and attribute because this provider is tied to neither: it serves
// what no registered provider covers.
ReferenceEdgeProvider::ReferenceEdgeProvider() : EdgeProvider(data::Class(), data::Attribute()) {}

// The second class and the flag are unnamed and have no effect; only the first class narrows the
// result.
void ReferenceEdgeProvider::collectEdges(data::Object& from, data::Attribute& attribute, data::Class& firstClass,
                                         data::Class&, bool, edge_provider::EdgeCollector& collector) const {
    if (!from) data::report(data::DataError::NullAdaptor, "Object");
    if (!attribute) data::report(data::DataError::NullAdaptor, "Attribute");
    const data::DataSpecification* spec = attribute.attributeValueSpecification();
    // A missing specification becomes type 0 instead of being dereferenced, and its element is
    // null, which closes the list and set branches.
    const data::LogicalType::type type = spec != nullptr ? spec->logicalType() : data::toLogicalType(0);
    const data::DataSpecification* element = elementOf(spec);

    data::Variable value;
    if (type == data::LogicalType::Reference) {
        from.attributeValue(attribute, value);
        // A null reference is dropped in follow, so an attribute without a target gives no edges
        // and no error.
        follow(from, attribute, firstClass, value, collector);
    } else if (type == data::LogicalType::List && isReference(element)) {
        from.attributeValue(attribute, value);
        followAll(from, attribute, firstClass, ValueAccess::get<data::List>(value).elements(), collector);
    } else if (type == data::LogicalType::Set && isReference(element)) {
        from.attributeValue(attribute, value);
        followAll(from, attribute, firstClass, ValueAccess::get<data::Set>(value).elements(), collector);
    } else {
        // A list of ints ends here as well: its type is List, but its element is no reference. The
        // value has not been read by then.
        data::report(data::DataError::InvalidArgument, "Edges follow reference attributes only", attribute.name());
    }
}

const char* ReferenceEdgeProvider::description() const { return "references of the attribute"; }

}  // namespace edge_provider_plugin
}  // namespace vela
