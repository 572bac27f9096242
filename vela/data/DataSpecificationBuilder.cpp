/*
 * Collects the settings of a type and turns them into a specification. The store methods record
 * values with little checking; build() tests them against the requested level, makes the facet
 * that suits the logical type and hands both to the factory, while findClass() settles which class
 * an object or reference gets. The checks count on report() not returning, since the code behind
 * them uses the very pointers they test. Settings outlive a build, so one builder can produce
 * several specifications.
 */
#include "vela/data/DataSpecificationBuilder.h"

#include <memory>

#include "vela/data/CollectionSpecificationRegistry.h"
#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DataSpecificationFactory.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/schema_provider/LookupClass.h"

namespace vela {
namespace data {

namespace {

// Boolean, Character, Integer, Real, String, Guid and List: the types whose
// values need a storage to be laid out.
constexpr unsigned int TypesNeedingStorage = 0x481F;

const char* textOf(LogicalType::type logicalType) { return LogicalType::toString(logicalType); }

}  // namespace

// Zero stands for not set in all four numbers: build() and findClass() test for it before they use
// the encoding, storage, class number or fixed storage size.
DataSpecificationBuilderBase::DataSpecificationBuilderBase(LogicalType::type logicalType)
    : logicalType_(logicalType), encoding_(0), storage_(0), classNumber_(0), fixedStorageSize_(0) {}

DataSpecificationBuilderBase::~DataSpecificationBuilderBase() = default;

// An empty string does replace an earlier name, and findClass() then goes on to the class number.
void DataSpecificationBuilderBase::storeClassName(const char* name) {
    if (name) className_ = name;
}

void DataSpecificationBuilderBase::storeInverseAttributeName(const char* name) {
    if (name) inverseAttributeName_ = name;
}

void DataSpecificationBuilderBase::storeCollectionName(const char* name) {
    if (name) collectionName_ = name;
}

void DataSpecificationBuilderBase::storeFixedLength(unsigned short length) {
    if (length == 0) report(DataError::InvalidFixedStringLength, 0);
    // The sum is computed in int and stored in 16 bits: the longest length
    // that still fits is 65534.
    if (length == 0xFFFF) report(DataError::InvalidFixedStringLength, static_cast<int>(length));
    // A length of 10 is stored as 11. Without the check above, 65535 would wrap to 0, which
    // build() reads as no length given.
    fixedStorageSize_ = static_cast<unsigned short>(length + 1);
}

// The class itself wins over a name, and a name over a number. With none of them a Compare
// specification gets an empty handle, so its facet names no class.
Class DataSpecificationBuilderBase::findClass(DataSpecificationLevel::type level) const {
    if (class_) return class_;
    // Lazily: the class may be activated after the specification is built.
    if (!className_.empty()) return lookupClass(className_.c_str(), false, nullptr, true);
    if (classNumber_ != 0) return lookupClass(classNumber_, true);
    if (level == DataSpecificationLevel::Access) report(DataError::MissingClass, textOf(logicalType_));
    return Class();
}

boost::intrusive_ptr<DataSpecification> DataSpecificationBuilderBase::build(DataSpecificationLevel::type level,
                                                                            bool immortal) {
    using Factory = details::DataSpecificationFactory;
    if (level != DataSpecificationLevel::Compare && level != DataSpecificationLevel::Access)
        report(DataError::InvalidArgument, "Invalid specification level", "level");
    const bool access = level == DataSpecificationLevel::Access;
    const LogicalType::type type = logicalType_;

    if (access && LogicalType::isCategory(type))
        report(DataError::InvalidLogicalTypeForAccess, textOf(type), DataSpecificationLevel::toString(level));

    // Owns the facet until the factory takes it over, so that a check that fails in between frees
    // it.
    std::unique_ptr<DataSpecificationFacet> facet;
    if (type == LogicalType::String) {
        if (access && (storage_ == StringStorage::Fixed || storage_ == StringStorage::Optimized) &&
            fixedStorageSize_ == 0)
            report(DataError::InvalidFixedStringLength, 0);
        facet = Factory::stringFacet(fixedStorageSize_);
    } else if (LogicalType::isCollection(type)) {
        if (access) {
            if (!elementSpecification_) report(DataError::MissingElementSpecification, textOf(type));
            if (elementSpecification_->specificationLevel() != DataSpecificationLevel::Access)
                report(DataError::ElementSpecNotAccessLevel);
        }
        const char* collectionName = collectionName_.c_str();
        switch (type) {
            case LogicalType::Map:
                if (access) {
                    if (!keySpecification_) report(DataError::MissingKeySpecification, textOf(type));
                    if (keySpecification_->specificationLevel() != DataSpecificationLevel::Access)
                        report(DataError::KeySpecNotAccessLevel);
                }
                facet = Factory::mapFacet(keySpecification_.get(), elementSpecification_.get(), collectionName);
                break;
            case LogicalType::List:
                // Tested at both levels. As the list builder starts with Variable storage, a call
                // of setFixedStorageSize(16) alone ends here; another storage has to be set as
                // well.
                if (storage_ == ListStorage::Variable && fixedStorageSize_ != 0)
                    report(DataError::InvalidArgument, "Cannot set a fixed storage size for a variable list",
                           "storage");
                facet = Factory::listFacet(elementSpecification_.get(), collectionName, fixedStorageSize_);
                break;
            case LogicalType::Set:
                facet = Factory::setFacet(elementSpecification_.get(), collectionName);
                break;
            case LogicalType::Collection:
                facet = Factory::collectionFacet(LogicalType::Collection, elementSpecification_.get(), collectionName);
                break;
            default:
                break;  // other unions of List, Set and Map have no facet
        }
    } else if (type == LogicalType::Sequence || type == LogicalType::Sequenceable) {
        if (access && !elementSpecification_) report(DataError::MissingElementSpecification, textOf(type));
        if (type == LogicalType::Sequence)
            facet = Factory::sequenceFacet(elementSpecification_.get());
        else
            facet = Factory::sequenceableFacet(LogicalType::Sequenceable, elementSpecification_.get());
    } else if (LogicalType::isObjectOrReference(type)) {
        const Class theClass = findClass(level);
        // Tests a bit, not the whole value: ObjectOrReference is 12288 = 8192 + 4096 and so also
        // gets a reference facet.
        if (type & LogicalType::Reference) {
            if (!identifierSpecification_)
                identifierSpecification_ = SpecificationForBase<unsigned long long>::get();
            facet = Factory::referenceFacet(identifierSpecification_.get(), theClass, inverseAttributeName_.c_str());
        } else {
            facet = Factory::objectFacet(theClass);
        }
    }

    if (access) {
        if (encoding_ == 0 && (type & LogicalType::Simple) != 0) report(DataError::MissingEncoding, textOf(type));
        // The mask picks the types by bit: Integer, 4, is in 0x481F and needs a storage, while
        // Date, 64, is not and passes with storage 0.
        if (storage_ == 0 && (type & TypesNeedingStorage) != 0) report(DataError::MissingStorage, textOf(type));
    }

    boost::intrusive_ptr<DataSpecification> spec =
        Factory::create(level, type, encoding_, storage_, std::move(facet), immortal);

    if (LogicalType::isCollection(type)) {
        // The cast gives null for a missing facet, as with the unions that build none, and the
        // check is then skipped.
        const CollectionFacet* collection = dynamic_cast<const CollectionFacet*>(spec->facet());
        const char* collectionName = collection ? collection->collectionName() : nullptr;
        if (collectionName) {
            const CollectionSpecification* registered = CollectionRegistry::lookup(collectionName);
            // The new specification must fit the registered one, not the reverse: a registered
            // list of Numeric elements (12) accepts Integer elements (4), as the bit of 4 is set
            // in 12, but not the other way round. A name that is not registered passes unchecked.
            if (registered && !spec->isCompatibleWith(*registered->dataSpecification(), true))
                report(DataError::IncompatibleCollection, collectionName, registered->dataSpecification()->toString(),
                       spec->toString());
        }
    }
    return spec;
}

}  // namespace data
}  // namespace vela
