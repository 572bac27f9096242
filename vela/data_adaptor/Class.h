// The adaptor interface of classes.
//
// Every schema provider describes its classes through subclasses of
// data_adaptor::Class (the transient provider's TransientClass, the classes of
// the schema model provider plug-in). A class has a name, an optional
// superclass named by name, a number assigned by the provider that owns it
// (the provider's schema number in the top 4 bits; 0 until a provider takes
// the class in), a status, a referenceable flag and an ordered list of
// attributes. Clients reach classes through vela::data::Class handles.
//
// A handle made by a lazy lookup holds a stand-in adaptor that answers
// isResolved() with false and finds the real class on first use; every real
// class adaptor answers isResolved() with true and resolve() with null.
//
// objectSpecification() hands out the Object specification of the class.
// Classes that a provider has taken in (Activated, and Deleted afterwards)
// share one specification per class number for the life of the process; any
// other class (an Unactivated one, or the stand-in of a lazy lookup that has
// not found its class) gets a specification of its own, which lives as long
// as the class does.
#pragma once

#include <atomic>

#include "vela/data_adaptor/Adaptor.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/ClassStatus.h"

namespace vela {
namespace schema_provider {
class SchemaProvider;
}

namespace data_adaptor {

class Attribute;
class Sequence;

class VELA_API Class : public Adaptor {
public:
    ~Class() override;

    // "vela::data_adaptor::Class".
    const char* typeName() const override;

    // Orders classes by their names, byte by byte as unsigned: -1, 0 or 1.
    // An adaptor of another logical type orders by that type, as the
    // attribute and property adaptors order against classes: -1 when its
    // type is greater than Class, 1 when smaller.
    int compare(const Adaptor& other) const override;

    using Adaptor::attribute;

    virtual const char* name() const = 0;
    virtual ClassStatus::type status() const = 0;
    // Null when the class has no superclass.
    virtual const char* superclassName() const = 0;
    // 0 when there is no superclass or it cannot be found.
    virtual unsigned superclassNumber() const = 0;
    // A new sequence over the subclasses, without a reference for the caller.
    virtual Sequence* subclasses() = 0;
    // The attribute with that id (and, unless `declaringClassId` is 0, that
    // declaring class id), or null.
    virtual Attribute* lookupAttribute(unsigned id, unsigned declaringClassId) = 0;
    // The attribute of that name, or null.
    virtual Attribute* lookupAttribute(const char* name) = 0;
    virtual unsigned numberOfAttributes() const = 0;
    // The attribute at `position` (0-based), or null.
    virtual Attribute* attribute(unsigned position) = 0;
    // Whether this class is `other` or derives from it.
    virtual bool isKindOf(const Class* other) const = 0;
    virtual unsigned classNumber() const = 0;
    virtual unsigned shapeNumber() const = 0;
    // Whether objects of the class can be referenced (false for embeddable
    // classes).
    virtual bool isReferenceable() const = 0;
    // Lets the class veto a property before an object takes it; a veto is
    // reported.
    virtual void verifyProperty(const char* name, data::DataSpecification* specification) = 0;
    // The provider that owns the class.
    virtual schema_provider::SchemaProvider* provider() const = 0;
    // True only when `other` is this very adaptor.
    virtual bool equals(const Class& other) const;
    // Whether this adaptor is the class itself rather than a stand-in.
    virtual bool isResolved() const = 0;
    // The real class for a stand-in adaptor, or null while it cannot be found
    // (and always null for a real class). The class comes without a
    // reference for the caller but alive even when its provider keeps none
    // (the stand-in held one while it looked and gave it up without disposing
    // of the class): the caller takes a reference at once, and one that has
    // no use for the class takes and releases one, which disposes of a class
    // that nobody else holds.
    virtual Class* resolve() = 0;

    // The Object specification of this class, at level Access, built on first
    // demand. The class (or, for an activated class, the process) keeps it
    // alive; the caller gets no reference.
    data::DataSpecification* objectSpecification() const;

    // A new sequence over the attributes of this class, whose length is
    // numberOfAttributes() at the time of the call; no reference for the
    // caller.
    Sequence* attributes() const;

    // A table that a data store derives from the class and shares among the
    // objects it makes of it (the transient store's attribute layout), or
    // null before any was installed. No reference for the caller: the class
    // keeps it, and every table it ever installed, alive as long as it lives.
    util::ReferenceCounted* storeLayout() const { return storeLayout_.load(std::memory_order_acquire); }
    // Installs `layout` where `expected` stands and answers whether it did
    // (another thread may have installed one first). The class takes a
    // reference on `layout`; `layout` must hold `expected` alive itself,
    // since objects made from it may still use it.
    bool installStoreLayout(util::ReferenceCounted* expected, util::ReferenceCounted* layout) const;

protected:
    // The class describes objects of `dataStore`; the adaptor's own
    // specification is the standard Class specification.
    explicit Class(const data_store::DataStoreAdaptor* dataStore);

private:
    // Disposal that keeps the class alive while its own Object specification
    // is still held by someone else (see objectSpecification()).
    void finalRelease() override;
    // Hands the class to its store's release(), or deletes it without one.
    void dispose();

    // The Object specification made for this class while it had no number;
    // one counted reference, released with the class.
    mutable data::DataSpecification* ownObjectSpecification_;
    // The cache's specification once this class has found it there: cache
    // entries live as long as the process and a numbered class keeps its
    // number, so later calls need neither the cache nor its lock.
    mutable std::atomic<data::DataSpecification*> sharedObjectSpecification_;
    mutable std::atomic<util::ReferenceCounted*> storeLayout_;
};

}  // namespace data_adaptor
}  // namespace vela
