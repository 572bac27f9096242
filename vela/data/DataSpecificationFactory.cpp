/*
 * Turns plain arguments into facets and then into a counted specification, checking none of them.
 * A caller makes a facet with one of the facet functions and moves it into create(), which hands
 * it on to the new specification; until then a unique_ptr owns it, so a facet that is never used
 * is deleted. The facets are made with new because their constructors are protected and open to
 * this class as a friend, which std::make_unique could not use.
 */
#include "vela/data/DataSpecificationFactory.h"

#include "vela/data/DataSpecificationFacets.h"

namespace vela {
namespace data {
namespace details {

boost::intrusive_ptr<DataSpecification> DataSpecificationFactory::create(
    DataSpecificationLevel::type level, LogicalType::type logicalType, unsigned short encoding,
    unsigned short storage, std::unique_ptr<DataSpecificationFacet> facet, bool immortal) {
    // The facet is only lent through get() here: if the allocation throws, the unique_ptr still
    // owns it and deletes it.
    boost::intrusive_ptr<DataSpecification> spec(
        new DataSpecification(level, logicalType, encoding, storage, facet.get(), immortal));
    // Without this the facet would be deleted on return and the specification left with a dangling
    // pointer. For a null facet it does nothing.
    facet.release();  // now owned by the specification
    return spec;
}

// Nothing is added to the size here, so the caller counts the extra one: a fixed length of 10 is
// passed as 11.
std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::stringFacet(unsigned short fixedStorageSize) {
    return std::unique_ptr<DataSpecificationFacet>(new StringFacet(fixedStorageSize));
}

// Makes the base class itself, so a dynamic_cast of the result to ObjectFacet or ReferenceFacet,
// as in DataSpecificationVisitor::visit, gives null.
std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::objectOrReferenceFacet(
    LogicalType::type logicalType, const Class& associatedClass) {
    return std::unique_ptr<DataSpecificationFacet>(new ObjectOrReferenceFacet(logicalType, associatedClass));
}

std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::objectFacet(const Class& objectClass) {
    return std::unique_ptr<DataSpecificationFacet>(new ObjectFacet(objectClass));
}

std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::referenceFacet(
    DataSpecification* identifierSpecification, const Class& referencedClass, const char* inverseAttributeName) {
    return std::unique_ptr<DataSpecificationFacet>(
        new ReferenceFacet(identifierSpecification, referencedClass, inverseAttributeName));
}

std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::sequenceableFacet(
    LogicalType::type logicalType, DataSpecification* elementSpecification) {
    return std::unique_ptr<DataSpecificationFacet>(new SequenceableFacet(logicalType, elementSpecification));
}

std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::sequenceFacet(
    DataSpecification* elementSpecification) {
    return std::unique_ptr<DataSpecificationFacet>(new SequenceFacet(elementSpecification));
}

// Even with LogicalType::List the result is no ListFacet: DataSpecificationVisitor::visitList
// would get null for it and not reach the element.
std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::collectionFacet(
    LogicalType::type logicalType, DataSpecification* elementSpecification, const char* collectionName) {
    return std::unique_ptr<DataSpecificationFacet>(
        new CollectionFacet(logicalType, elementSpecification, collectionName));
}

std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::listFacet(DataSpecification* elementSpecification,
                                                                            const char* collectionName,
                                                                            unsigned short fixedStorageSize) {
    return std::unique_ptr<DataSpecificationFacet>(
        new ListFacet(elementSpecification, collectionName, fixedStorageSize));
}

std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::setFacet(DataSpecification* elementSpecification,
                                                                           const char* collectionName) {
    return std::unique_ptr<DataSpecificationFacet>(new SetFacet(elementSpecification, collectionName));
}

// Key and value have the same pointer type, so the compiler does not notice a swap. The value is
// what elementSpecification() returns later.
std::unique_ptr<DataSpecificationFacet> DataSpecificationFactory::mapFacet(DataSpecification* keySpecification,
                                                                           DataSpecification* valueSpecification,
                                                                           const char* collectionName) {
    return std::unique_ptr<DataSpecificationFacet>(
        new MapFacet(keySpecification, valueSpecification, collectionName));
}

}  // namespace details
}  // namespace data
}  // namespace vela
