// The facets of data specifications: what a compound type adds to its
// logical type, encoding and storage.
//
// A String has a fixed storage size; an Object or Reference names a class
// (a Reference also its identifier specification and an inverse attribute);
// a List, Set, Map or Sequence has an element specification (a Map's is its
// value specification, beside its key specification) and a collection may
// name a registered collection kind (CollectionSpecificationRegistry.h).
//
// Facets are made by the builders (and the library's readers, through
// details::DataSpecificationFactory) and owned by the specification that
// holds them; they never change afterwards. A nested specification held by a
// facet is counted, so it lives at least as long as the facet. A class held
// by a facet may be a handle that is looked up lazily: it is resolved when it
// is first asked for its name or number.
#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

class VELA_API DataSpecificationFacet {
public:
    DataSpecificationFacet(const DataSpecificationFacet&) = default;
    DataSpecificationFacet(DataSpecificationFacet&&) = default;
    DataSpecificationFacet& operator=(const DataSpecificationFacet&) = default;
    DataSpecificationFacet& operator=(DataSpecificationFacet&&) = default;
    virtual ~DataSpecificationFacet();

    // The logical type the facet belongs to.
    LogicalType::type logicalType() const { return logicalType_; }

    // False for a null `other` or one of another logical type; otherwise
    // whether the two facets describe the same thing (see each class).
    bool equals(const DataSpecificationFacet* other) const;

protected:
    explicit DataSpecificationFacet(LogicalType::type logicalType) : logicalType_(logicalType) {}

    // Called with a facet of the same logical type.
    virtual bool equalsImpl(const DataSpecificationFacet& other) const = 0;

    // Nested specifications are equal when both are null, both are one
    // object, or `other` == `mine` (the other facet's on the left).
    static bool sameNested(const DataSpecification* mine, const DataSpecification* other);
    // Texts that were not given are kept empty and read back as null.
    static const char* nullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

private:
    LogicalType::type logicalType_;
};

// A String's fixed storage size: the fixed length plus one, 0 when the
// string is not of fixed length.
class VELA_API StringFacet : public DataSpecificationFacet {
public:
    StringFacet(const StringFacet&) = default;
    StringFacet(StringFacet&&) = default;
    StringFacet& operator=(const StringFacet&) = default;
    StringFacet& operator=(StringFacet&&) = default;
    ~StringFacet() override;

    unsigned short fixedStorageSize() const { return fixedStorageSize_; }

protected:
    friend class details::DataSpecificationFactory;
    explicit StringFacet(unsigned short fixedStorageSize);
    // Equal fixed storage sizes.
    bool equalsImpl(const DataSpecificationFacet& other) const override;

private:
    unsigned short fixedStorageSize_;
};

// The class of an Object or Reference, possibly empty.
//
// The facet belongs to a specification that many threads may share, while a
// class looked up lazily is resolved on use. So the facet's handle is only
// read and replaced under one lock; each operation works on its own copy and
// hands a copy that found its class back to the facet, so the lookup is done
// once.
class VELA_API ObjectOrReferenceFacet : public DataSpecificationFacet {
public:
    ObjectOrReferenceFacet(const ObjectOrReferenceFacet& other);
    ObjectOrReferenceFacet(ObjectOrReferenceFacet&& other);
    ObjectOrReferenceFacet& operator=(const ObjectOrReferenceFacet& other);
    ObjectOrReferenceFacet& operator=(ObjectOrReferenceFacet&& other);
    ~ObjectOrReferenceFacet() override;

    // A handle sharing the facet's class; empty when there is none.
    Class associatedClass() const;
    // Resolve the class if it was looked up lazily. No class reports
    // DataError::NullAdaptor with "Class"; the class's own errors (those of
    // a lazy lookup, for one) pass on.
    const char* associatedClassName() const;
    unsigned associatedClassNumber() const;

protected:
    friend class details::DataSpecificationFactory;
    friend class DataSpecification;  // checks classes through keepResolved
    ObjectOrReferenceFacet(LogicalType::type logicalType, const Class& associatedClass);
    // Both classes empty, or both present and equal by the class adaptors'
    // own ordering.
    bool equalsImpl(const DataSpecificationFacet& other) const override;

    // Puts `used`, a copy of the facet's class that has since been resolved,
    // in place of a stand-in that has not.
    void keepResolved(const Class& used) const;

private:
    mutable Class class_;
    // Whether there is a class at all, which resolving never changes: the
    // checks that need no more than that take no lock.
    bool hasClass_;
};

class VELA_API ObjectFacet : public ObjectOrReferenceFacet {
public:
    ObjectFacet(const ObjectFacet&) = default;
    ObjectFacet(ObjectFacet&&) = default;
    ObjectFacet& operator=(const ObjectFacet&) = default;
    ObjectFacet& operator=(ObjectFacet&&) = default;
    ~ObjectFacet() override;

    Class objectClass() const { return associatedClass(); }
    const char* objectClassName() const { return associatedClassName(); }
    unsigned objectClassNumber() const { return associatedClassNumber(); }

protected:
    friend class details::DataSpecificationFactory;
    explicit ObjectFacet(const Class& objectClass);
    bool equalsImpl(const DataSpecificationFacet& other) const override;
};

// The referenced class, the specification of the identifiers that the
// reference holds, and the name of the attribute of the referenced class
// that refers back (null when not given).
class VELA_API ReferenceFacet : public ObjectOrReferenceFacet {
public:
    ReferenceFacet(const ReferenceFacet&) = default;
    ReferenceFacet(ReferenceFacet&&) = default;
    ReferenceFacet& operator=(const ReferenceFacet&) = default;
    ReferenceFacet& operator=(ReferenceFacet&&) = default;
    ~ReferenceFacet() override;

    Class referencedClass() const { return associatedClass(); }
    const char* referencedClassName() const { return associatedClassName(); }
    unsigned referencedClassNumber() const { return associatedClassNumber(); }
    DataSpecification* identifierSpecification() const { return identifierSpecification_.get(); }
    const char* inverseAttributeName() const { return nullWhenEmpty(inverseAttributeName_); }

protected:
    friend class details::DataSpecificationFactory;
    ReferenceFacet(DataSpecification* identifierSpecification, const Class& referencedClass,
                   const char* inverseAttributeName);
    // Classes as ObjectOrReferenceFacet, equal identifier specifications and
    // equal inverse attribute names.
    bool equalsImpl(const DataSpecificationFacet& other) const override;

private:
    boost::intrusive_ptr<DataSpecification> identifierSpecification_;
    std::string inverseAttributeName_;
};

// The element specification of anything that can be walked in order.
class VELA_API SequenceableFacet : public DataSpecificationFacet {
public:
    SequenceableFacet(const SequenceableFacet&) = default;
    SequenceableFacet(SequenceableFacet&&) = default;
    SequenceableFacet& operator=(const SequenceableFacet&) = default;
    SequenceableFacet& operator=(SequenceableFacet&&) = default;
    ~SequenceableFacet() override;

    // Null when not given.
    DataSpecification* elementSpecification() const { return elementSpecification_.get(); }

protected:
    friend class details::DataSpecificationFactory;
    SequenceableFacet(LogicalType::type logicalType, DataSpecification* elementSpecification);
    // Equal element specifications.
    bool equalsImpl(const DataSpecificationFacet& other) const override;

private:
    boost::intrusive_ptr<DataSpecification> elementSpecification_;
};

class VELA_API SequenceFacet : public SequenceableFacet {
public:
    SequenceFacet(const SequenceFacet&) = default;
    SequenceFacet(SequenceFacet&&) = default;
    SequenceFacet& operator=(const SequenceFacet&) = default;
    SequenceFacet& operator=(SequenceFacet&&) = default;
    ~SequenceFacet() override;

protected:
    friend class details::DataSpecificationFactory;
    explicit SequenceFacet(DataSpecification* elementSpecification);
    bool equalsImpl(const DataSpecificationFacet& other) const override;
};

// A list, set or map: the element specification and the name of a
// registered collection kind (null when not given).
class VELA_API CollectionFacet : public SequenceableFacet {
public:
    CollectionFacet(const CollectionFacet&) = default;
    CollectionFacet(CollectionFacet&&) = default;
    CollectionFacet& operator=(const CollectionFacet&) = default;
    CollectionFacet& operator=(CollectionFacet&&) = default;
    ~CollectionFacet() override;

    const char* collectionName() const { return nullWhenEmpty(collectionName_); }

protected:
    friend class details::DataSpecificationFactory;
    CollectionFacet(LogicalType::type logicalType, DataSpecification* elementSpecification,
                    const char* collectionName);
    // Equal element specifications and equal collection names.
    bool equalsImpl(const DataSpecificationFacet& other) const override;

private:
    std::string collectionName_;
};

// A list's fixed storage size (0 when the list is not of fixed storage).
class VELA_API ListFacet : public CollectionFacet {
public:
    ListFacet(const ListFacet&) = default;
    ListFacet(ListFacet&&) = default;
    ListFacet& operator=(const ListFacet&) = default;
    ListFacet& operator=(ListFacet&&) = default;
    ~ListFacet() override;

    unsigned short fixedStorageSize() const { return fixedStorageSize_; }

protected:
    friend class details::DataSpecificationFactory;
    ListFacet(DataSpecification* elementSpecification, const char* collectionName, unsigned short fixedStorageSize);
    // As CollectionFacet, and equal fixed storage sizes.
    bool equalsImpl(const DataSpecificationFacet& other) const override;

private:
    unsigned short fixedStorageSize_;
};

class VELA_API SetFacet : public CollectionFacet {
public:
    SetFacet(const SetFacet&) = default;
    SetFacet(SetFacet&&) = default;
    SetFacet& operator=(const SetFacet&) = default;
    SetFacet& operator=(SetFacet&&) = default;
    ~SetFacet() override;

protected:
    friend class details::DataSpecificationFactory;
    SetFacet(DataSpecification* elementSpecification, const char* collectionName);
    bool equalsImpl(const DataSpecificationFacet& other) const override;
};

// A map: the element specification is the value specification; beside it
// stands the key specification.
class VELA_API MapFacet : public CollectionFacet {
public:
    MapFacet(const MapFacet&) = default;
    MapFacet(MapFacet&&) = default;
    MapFacet& operator=(const MapFacet&) = default;
    MapFacet& operator=(MapFacet&&) = default;
    ~MapFacet() override;

    // Null when not given.
    DataSpecification* keySpecification() const { return keySpecification_.get(); }

protected:
    friend class details::DataSpecificationFactory;
    MapFacet(DataSpecification* keySpecification, DataSpecification* valueSpecification, const char* collectionName);
    // As CollectionFacet, and equal key specifications: maps that differ only
    // in their keys are different types.
    bool equalsImpl(const DataSpecificationFacet& other) const override;

private:
    boost::intrusive_ptr<DataSpecification> keySpecification_;
};

}  // namespace data
}  // namespace vela
