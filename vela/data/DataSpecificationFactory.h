// Making specifications and facets exactly as given, without the checks of
// the builders.
//
// The builders use it once their checks have passed; the library's readers
// use it to rebuild a specification that was written out earlier, which must
// come back as it was even where a builder would refuse it. It is internal to
// the library and not exported: a specification made around the builders
// skips their checks (an Access-level category, a list without element
// specification, a collection that does not fit its registered kind) and may
// be immortal, so applications, plug-ins and tests make specifications with
// the builders (DataSpecificationBuilder.h).
//
// Every specification pointer handed in gains one reference, held by the
// facet. Facets come back owned by a unique_ptr and are handed to create(),
// which gives them to the new specification.
#pragma once

#include <memory>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"

namespace vela {
namespace data {

class Class;
class DataSpecificationFacet;

namespace details {

class DataSpecificationFactory {
public:
    // `immortal` is true only for specifications that must outlive every
    // user (the standard ones).
    static boost::intrusive_ptr<DataSpecification> create(DataSpecificationLevel::type level,
                                                          LogicalType::type logicalType, unsigned short encoding,
                                                          unsigned short storage,
                                                          std::unique_ptr<DataSpecificationFacet> facet,
                                                          bool immortal = false);

    static std::unique_ptr<DataSpecificationFacet> stringFacet(unsigned short fixedStorageSize);
    static std::unique_ptr<DataSpecificationFacet> objectOrReferenceFacet(LogicalType::type logicalType,
                                                                          const Class& associatedClass);
    static std::unique_ptr<DataSpecificationFacet> objectFacet(const Class& objectClass);
    static std::unique_ptr<DataSpecificationFacet> referenceFacet(DataSpecification* identifierSpecification,
                                                                  const Class& referencedClass,
                                                                  const char* inverseAttributeName);
    static std::unique_ptr<DataSpecificationFacet> sequenceableFacet(LogicalType::type logicalType,
                                                                     DataSpecification* elementSpecification);
    static std::unique_ptr<DataSpecificationFacet> sequenceFacet(DataSpecification* elementSpecification);
    static std::unique_ptr<DataSpecificationFacet> collectionFacet(LogicalType::type logicalType,
                                                                   DataSpecification* elementSpecification,
                                                                   const char* collectionName);
    static std::unique_ptr<DataSpecificationFacet> listFacet(DataSpecification* elementSpecification,
                                                             const char* collectionName,
                                                             unsigned short fixedStorageSize);
    static std::unique_ptr<DataSpecificationFacet> setFacet(DataSpecification* elementSpecification,
                                                            const char* collectionName);
    static std::unique_ptr<DataSpecificationFacet> mapFacet(DataSpecification* keySpecification,
                                                            DataSpecification* valueSpecification,
                                                            const char* collectionName);
};

}  // namespace details
}  // namespace data
}  // namespace vela
