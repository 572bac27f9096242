/*
 * Holds the part of a type that its logical type, encoding and storage leave open, and decides
 * when two such parts are equal. equals() rejects null and a facet of another logical type, then
 * dispatches to equalsImpl(), where a class compares its own fields and leaves inherited ones to
 * its base; nested specifications go through sameNested(). Facets with a class also swap a handle
 * that has not found its class yet for one that has, under a mutex shared by all facets.
 */
#include "vela/data/DataSpecificationFacets.h"

#include <mutex>

#include "vela/data_adaptor/Class.h"

namespace vela {
namespace data {

namespace {

// A std::string must not be built from null. Null and an empty text become the same, so a facet
// made without a name equals one made with an empty name.
std::string textOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

// Facets of one logical type are normally of one class; a facet made
// directly (by a reader) may not be, and then it is simply not equal.
template <typename Facet>
const Facet* as(const DataSpecificationFacet& other) {
    return dynamic_cast<const Facet*>(&other);
}

// Guards the class handles of all facets (see ObjectOrReferenceFacet). Held
// only to copy or replace a handle, never while a class is looked up. Built
// on first use and never destroyed, so that specifications released during
// static shut-down still find it.
std::mutex& classHandleMutex() {
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

bool isStandIn(const Class& handle) { return handle && !handle.adaptor()->isResolved(); }

}  // namespace

DataSpecificationFacet::~DataSpecificationFacet() = default;

bool DataSpecificationFacet::equals(const DataSpecificationFacet* other) const {
    if (!other || other->logicalType() != logicalType_) return false;
    return equalsImpl(*other);
}

bool DataSpecificationFacet::sameNested(const DataSpecification* mine, const DataSpecification* other) {
    if (mine == other) return true;
    if (!mine || !other) return false;
    // The operand order matters, as operator== is not symmetric: another specification without a
    // facet matches mine with one, while mine without a facet does not match another that has one.
    return *other == *mine;
}

StringFacet::StringFacet(unsigned short fixedStorageSize)
    : DataSpecificationFacet(LogicalType::String), fixedStorageSize_(fixedStorageSize) {}

StringFacet::~StringFacet() = default;

bool StringFacet::equalsImpl(const DataSpecificationFacet& other) const {
    const StringFacet* string = as<StringFacet>(other);
    return string && string->fixedStorageSize_ == fixedStorageSize_;
}

ObjectOrReferenceFacet::ObjectOrReferenceFacet(LogicalType::type logicalType, const Class& associatedClass)
    : DataSpecificationFacet(logicalType),
      class_(associatedClass),
      hasClass_(static_cast<bool>(associatedClass)) {}

// Takes the handle through associatedClass(), since another thread may be replacing it in
// keepResolved() of the source.
ObjectOrReferenceFacet::ObjectOrReferenceFacet(const ObjectOrReferenceFacet& other)
    : DataSpecificationFacet(other), class_(other.associatedClass()), hasClass_(other.hasClass_) {}

ObjectOrReferenceFacet::ObjectOrReferenceFacet(ObjectOrReferenceFacet&& other)
    : ObjectOrReferenceFacet(static_cast<const ObjectOrReferenceFacet&>(other)) {}

ObjectOrReferenceFacet& ObjectOrReferenceFacet::operator=(const ObjectOrReferenceFacet& other) {
    if (this == &other) return *this;
    DataSpecificationFacet::operator=(other);
    // Read before the lock is taken: associatedClass() locks the same mutex, which a thread must
    // not lock twice.
    const Class theirs = other.associatedClass();
    Class previous;  // released after the lock, as it may take locks of its own
    {
        std::lock_guard<std::mutex> lock(classHandleMutex());
        previous = class_;
        class_ = theirs;
    }
    hasClass_ = other.hasClass_;
    return *this;
}

ObjectOrReferenceFacet& ObjectOrReferenceFacet::operator=(ObjectOrReferenceFacet&& other) {
    return *this = static_cast<const ObjectOrReferenceFacet&>(other);
}

ObjectOrReferenceFacet::~ObjectOrReferenceFacet() = default;

// Hands out a copy, so that the caller can use it, and even set off a lookup, with the mutex free
// and whatever happens to the stored handle.
Class ObjectOrReferenceFacet::associatedClass() const {
    std::lock_guard<std::mutex> lock(classHandleMutex());
    return class_;
}

void ObjectOrReferenceFacet::keepResolved(const Class& used) const {
    if (isStandIn(used)) return;
    // Locals are destroyed in reverse order, so standIn has to be declared ahead of the lock to be
    // released after it.
    Class standIn;  // released after the lock, as releasing may take locks of its own
    std::lock_guard<std::mutex> lock(classHandleMutex());
    // Copies of a stand-in all resolve to the same class; the first one back
    // is kept.
    if (isStandIn(class_)) {
        standIn = class_;
        class_ = used;
    }
}

const char* ObjectOrReferenceFacet::associatedClassName() const {
    const Class theClass = associatedClass();
    const char* name = theClass.name();
    keepResolved(theClass);
    return name;
}

unsigned ObjectOrReferenceFacet::associatedClassNumber() const {
    const Class theClass = associatedClass();
    const unsigned number = theClass.classNumber();
    keepResolved(theClass);
    return number;
}

bool ObjectOrReferenceFacet::equalsImpl(const DataSpecificationFacet& other) const {
    const ObjectOrReferenceFacet* objectOrReference = as<ObjectOrReferenceFacet>(other);
    if (!objectOrReference) return false;
    if (!hasClass_ || !objectOrReference->hasClass_) return !hasClass_ && !objectOrReference->hasClass_;
    const Class mine = associatedClass();
    const Class theirs = objectOrReference->associatedClass();
    if (!mine || !theirs) return !mine && !theirs;
    return mine.adaptor()->compare(*theirs.adaptor()) == 0;
}

ObjectFacet::ObjectFacet(const Class& objectClass) : ObjectOrReferenceFacet(LogicalType::Object, objectClass) {}

ObjectFacet::~ObjectFacet() = default;

// The qualified name calls the base version directly; a plain equalsImpl(other) would call this
// override again without end.
bool ObjectFacet::equalsImpl(const DataSpecificationFacet& other) const {
    return ObjectOrReferenceFacet::equalsImpl(other);
}

ReferenceFacet::ReferenceFacet(DataSpecification* identifierSpecification, const Class& referencedClass,
                               const char* inverseAttributeName)
    : ObjectOrReferenceFacet(LogicalType::Reference, referencedClass),
      identifierSpecification_(identifierSpecification),
      inverseAttributeName_(textOrEmpty(inverseAttributeName)) {}

ReferenceFacet::~ReferenceFacet() = default;

bool ReferenceFacet::equalsImpl(const DataSpecificationFacet& other) const {
    const ReferenceFacet* reference = as<ReferenceFacet>(other);
    return reference && ObjectOrReferenceFacet::equalsImpl(other) &&
           sameNested(identifierSpecification_.get(), reference->identifierSpecification_.get()) &&
           inverseAttributeName_ == reference->inverseAttributeName_;
}

SequenceableFacet::SequenceableFacet(LogicalType::type logicalType, DataSpecification* elementSpecification)
    : DataSpecificationFacet(logicalType), elementSpecification_(elementSpecification) {}

SequenceableFacet::~SequenceableFacet() = default;

bool SequenceableFacet::equalsImpl(const DataSpecificationFacet& other) const {
    const SequenceableFacet* sequenceable = as<SequenceableFacet>(other);
    return sequenceable && sameNested(elementSpecification_.get(), sequenceable->elementSpecification_.get());
}

SequenceFacet::SequenceFacet(DataSpecification* elementSpecification)
    : SequenceableFacet(LogicalType::Sequence, elementSpecification) {}

SequenceFacet::~SequenceFacet() = default;

bool SequenceFacet::equalsImpl(const DataSpecificationFacet& other) const {
    return SequenceableFacet::equalsImpl(other);
}

CollectionFacet::CollectionFacet(LogicalType::type logicalType, DataSpecification* elementSpecification,
                                 const char* collectionName)
    : SequenceableFacet(logicalType, elementSpecification), collectionName_(textOrEmpty(collectionName)) {}

CollectionFacet::~CollectionFacet() = default;

// The name is part of the type: two lists of Int32 with different collection names are not equal.
bool CollectionFacet::equalsImpl(const DataSpecificationFacet& other) const {
    const CollectionFacet* collection = as<CollectionFacet>(other);
    return collection && SequenceableFacet::equalsImpl(other) && collectionName_ == collection->collectionName_;
}

ListFacet::ListFacet(DataSpecification* elementSpecification, const char* collectionName,
                     unsigned short fixedStorageSize)
    : CollectionFacet(LogicalType::List, elementSpecification, collectionName), fixedStorageSize_(fixedStorageSize) {}

ListFacet::~ListFacet() = default;

bool ListFacet::equalsImpl(const DataSpecificationFacet& other) const {
    const ListFacet* list = as<ListFacet>(other);
    return list && CollectionFacet::equalsImpl(other) && fixedStorageSize_ == list->fixedStorageSize_;
}

SetFacet::SetFacet(DataSpecification* elementSpecification, const char* collectionName)
    : CollectionFacet(LogicalType::Set, elementSpecification, collectionName) {}

SetFacet::~SetFacet() = default;

bool SetFacet::equalsImpl(const DataSpecificationFacet& other) const { return CollectionFacet::equalsImpl(other); }

// The values take the element place of the base class, so elementSpecification_ and its comparison
// cover them; only the key needs a field here.
MapFacet::MapFacet(DataSpecification* keySpecification, DataSpecification* valueSpecification,
                   const char* collectionName)
    : CollectionFacet(LogicalType::Map, valueSpecification, collectionName), keySpecification_(keySpecification) {}

MapFacet::~MapFacet() = default;

// Map<Int32, Boolean> and Map<UInt64, Boolean> without names agree in the base test and differ at
// the key.
bool MapFacet::equalsImpl(const DataSpecificationFacet& other) const {
    const MapFacet* map = as<MapFacet>(other);
    return map && CollectionFacet::equalsImpl(other) &&
           sameNested(keySpecification_.get(), map->keySpecification_.get());
}

}  // namespace data
}  // namespace vela
