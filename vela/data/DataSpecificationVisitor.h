// A walk over a data specification, one operation per logical type.
//
// visit() dispatches on the specification's exact logical type; a category
// (Numeric, Collection, ...) or any other union of bits calls nothing. The
// defaults do nothing, except that the compound types walk into the nested
// specifications their facet holds (a Reference its identifier
// specification, a Map its key and then its value specification, ...), so
// a subclass overrides only what it writes. The serializers derive from it.
// Encodings and storages arrive as the numbers of the logical type's own
// enumerations (LogicalType.h).
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {

class DataSpecification;
class ListFacet;
class MapFacet;
class ObjectFacet;
class ReferenceFacet;
class SequenceFacet;
class SetFacet;
class StringFacet;

class VELA_API DataSpecificationVisitor {
public:
    DataSpecificationVisitor() = default;
    DataSpecificationVisitor(const DataSpecificationVisitor&) = default;
    DataSpecificationVisitor& operator=(const DataSpecificationVisitor&) = default;
    virtual ~DataSpecificationVisitor();

    virtual void visit(const DataSpecification& specification);

    virtual void visitBoolean(unsigned short encoding, unsigned short storage);
    virtual void visitCharacter(unsigned short encoding, unsigned short storage);
    virtual void visitInteger(unsigned short encoding, unsigned short storage);
    virtual void visitReal(unsigned short encoding, unsigned short storage);
    // `facet` is null for a String specification made without one.
    virtual void visitString(unsigned short encoding, unsigned short storage, const StringFacet* facet);
    virtual void visitDate(unsigned short encoding);
    virtual void visitTime(unsigned short encoding);
    virtual void visitDateTime(unsigned short encoding);
    virtual void visitDateTimeOffset(unsigned short encoding);
    virtual void visitInterval(unsigned short encoding);
    virtual void visitGuid(unsigned short encoding, unsigned short storage);
    // The facet arguments below are null when the specification has no
    // facet of that class; the defaults then visit nothing nested.
    virtual void visitReference(const ReferenceFacet* facet);
    virtual void visitObject(const ObjectFacet* facet);
    virtual void visitList(unsigned short storage, const ListFacet* facet);
    virtual void visitSet(const SetFacet* facet);
    virtual void visitMap(const MapFacet* facet);
    virtual void visitSequence(const SequenceFacet* facet);
    virtual void visitEdge();
    virtual void visitWalk();
    virtual void visitProperty();
    virtual void visitAttribute();
    virtual void visitClass();
};

}  // namespace data
}  // namespace vela
