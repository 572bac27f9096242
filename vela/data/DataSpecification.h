// The complete description of a value's type.
//
// A DataSpecification combines a logical type with its encoding and storage,
// a level (Compare: describes a type; Access: also fixes the layout values
// are read and written in) and, for compound types, a facet that carries the
// rest: the element specification of a list, the class of an object, the
// fixed length of a string (see DataSpecificationFacets.h).
//
// Specifications are immutable once built and shared by counted pointer
// (boost::intrusive_ptr<DataSpecification>). They are made only by the
// builders (DataSpecificationBuilder.h), which also make the long-lived
// standard ones (StandardSpecifications.h), and by the library's own readers
// (through an internal factory, not open to applications). A specification
// may be used by many threads at once; the only thing that changes after
// construction is the cached text of toString(), which is computed once
// under a lock.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/LogicalType.h"
#include "vela/data/Primitive.h"
#include "vela/platform/Export.h"
#include "vela/platform/ReferenceCounted.h"

namespace vela {
namespace data {

class DataSpecificationFacet;
class DataSpecificationBuilderBase;
class MapFacet;
class ObjectOrReferenceFacet;
class SequenceableFacet;
namespace details {
class DataSpecificationFactory;
struct DataSpecificationTextCache;
}  // namespace details

class VELA_API DataSpecification : public util::ReferenceCounted {
public:
    // The numeric kind of every specification that is not an Access-level
    // number of a known width.
    static constexpr unsigned short NoNumericKind = 65535;

    ~DataSpecification() override;

    DataSpecification(const DataSpecification&) = delete;
    DataSpecification& operator=(const DataSpecification&) = delete;

    LogicalType::type logicalType() const { return logicalType_; }
    // Read in the encoding enumeration of the logical type.
    unsigned short encoding() const { return encoding_; }
    // Read in the storage enumeration of the logical type.
    unsigned short storage() const { return storage_; }
    // The facet, owned by the specification; null when the type has none.
    const DataSpecificationFacet* facet() const { return facet_; }
    // The facet as the facet of a sequence, list, set or map (as a map's
    // facet), or null when it is not one: found once, with the
    // specification, rather than by a cast on every use.
    const SequenceableFacet* sequenceableFacet() const { return sequenceableFacet_; }
    const MapFacet* mapFacet() const { return mapFacet_; }
    DataSpecificationLevel::type specificationLevel() const { return level_; }

    // How numbers of this specification are compared (Variable's ordering):
    // for an Access-level Integer, 0/2/4/7 for signed and 1/3/5/8 for
    // unsigned 8/16/32/64-bit storage; for an Access-level Real, 6 for 32-bit
    // and 9 for 64-bit floats; NoNumericKind in every other case.
    unsigned short numericKind() const { return numericKind_; }

    // The packing of logical type, storage and encoding, or Primitive::None
    // for the categories Numeric, Basic, ObjectOrReference, Collection,
    // Sequenceable, Schema, Accessor and All. Raises what Primitive::create
    // raises for a logical type, storage or encoding out of its range.
    Primitive primitive() const;

    // Whether a value described by this specification may stand where
    // `required` is asked for: every logical-type bit of this one is set in
    // `required`; keys and elements that `required` names are matched
    // (without the class test); and, when `checkClass` is true and
    // `required` names a class, this one's class is that class or derives
    // from it. Encoding, storage and level are not compared. A class named
    // by name or number that cannot be found counts as no class: the answer
    // is false (unless both sides name the very same class), never an error.
    bool isCompatibleWith(const DataSpecification& required, bool checkClass) const;

    // The text form: "Int32", "UInt64", "Float64", "Decimal", "Char16",
    // "Variable Utf8String", "List<Float64>", "Map<Int32, Boolean>", or the
    // logical type's name. A nested specification that a collection's facet
    // lacks is written "?" ("List<?>"). Computed on the first call; the
    // pointer stays valid as long as the specification lives.
    const char* toString() const;

private:
    friend class DataSpecificationBuilderBase;
    friend class details::DataSpecificationFactory;

    // Takes ownership of `facet`. `immortal` goes to ReferenceCounted: the
    // standard specifications pass true so that they outlive every user.
    DataSpecification(DataSpecificationLevel::type level, LogicalType::type logicalType, unsigned short encoding,
                      unsigned short storage, DataSpecificationFacet* facet, bool immortal);
    // An empty specification (no logical type, Compare level, no facet).
    DataSpecification();

    const char* typeName() const override;

    static unsigned short numericKindFor(DataSpecificationLevel::type level, LogicalType::type logicalType,
                                         unsigned short encoding, unsigned short storage);

    LogicalType::type logicalType_;
    unsigned short encoding_;
    unsigned short storage_;
    DataSpecificationFacet* facet_;
    details::DataSpecificationTextCache* text_;
    DataSpecificationLevel::type level_;
    unsigned short numericKind_;
    // The facet seen as each of the classes that compatibility and the text
    // form ask about, found once here rather than on every check; null where
    // the facet is not of that class.
    const SequenceableFacet* sequenceableFacet_;
    const MapFacet* mapFacet_;
    const ObjectOrReferenceFacet* objectOrReferenceFacet_;
};

namespace details {
// The logical types that have a name of their own (single types and
// categories); builders and standard specifications exist for these only.
constexpr bool isNamedLogicalType(unsigned int n) {
    constexpr unsigned int named[] = {1,      2,      4,      8,      12,     16,      64,      128,
                                      256,    512,    1024,   2048,   4047,   4063,    4096,    8192,
                                      12288,  16384,  32768,  65536,  114688, 131072,  245760,  262144,
                                      524288, 2097152, 4194304, 8388608, 14680064, 15724560, 15728607};
    for (unsigned int value : named)
        if (value == n) return true;
    return false;
}
}  // namespace details

// Equal when `a` and `b` are one object, or have the same logical type,
// encoding and storage and either `a` has no facet or both facets are equal.
// Not symmetric: a specification without facet equals one with a facet, not
// the reverse. Level and numeric kind are not compared.
VELA_API bool operator==(const DataSpecification& a, const DataSpecification& b);
VELA_API bool operator!=(const DataSpecification& a, const DataSpecification& b);

}  // namespace data
}  // namespace vela
