// The handle of a class.
//
// A Class handle holds one counted reference to a data_adaptor::Class, or
// none (an empty handle), and forwards to it. Classes are made with
// ClassBuilder, made known with a schema provider's activateClass, and found
// with lookupClass (vela/schema_provider/LookupClass.h).
//
// A handle from a lazy lookup holds a stand-in until the class can be found:
// every operation except adaptor() first tries to resolve it and, once the
// class is found, the handle holds the real class from then on. The search
// holds no lock (it calls into the providers, which may use lazy handles
// themselves); only the exchange of adaptors is made under one process-wide
// lock, and when two resolutions meet the first one stays. Resolution changes
// the handle inside const operations.
// Handles are not synchronised: one handle belongs to one thread at a time.
//
// Every operation except adaptor() reports DataError::NullAdaptor with
// "Class" when the handle is (still) empty; operations on a stand-in whose
// class cannot be found report DataError::NullClass.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/ClassStatus.h"

namespace vela {
namespace data_adaptor {
class Class;
}
namespace schema_provider {
class SchemaProvider;
}

namespace data {

class Attribute;
class DataSpecification;
class Sequence;

class VELA_API Class : public Accessor {
public:
    Class();
    // Takes one reference on `adaptor` when it is not null.
    explicit Class(data_adaptor::Class* adaptor);
    Class(const Class& other);
    Class(Class&& other);
    Class& operator=(const Class& other);
    Class& operator=(Class&& other);
    ~Class() override;

    const char* name() const;
    ClassStatus::type status() const;
    // Null when the class has no superclass.
    const char* superclassName() const;
    // The superclass's class number; 0 when there is none or it is not found.
    unsigned superclassNumber() const;
    // The subclasses of the class.
    Sequence subclasses() const;
    // The attributes of the class, in order, as Attribute values.
    Sequence attributes() const;
    // The attribute of that name, or an empty handle.
    Attribute lookupAttribute(const char* name) const;
    // The attribute with that id (and, unless `declaringClassId` is 0, that
    // declaring class id), or an empty handle.
    Attribute lookupAttribute(unsigned id, unsigned declaringClassId) const;
    unsigned numberOfAttributes() const;
    // The attribute at `position` (0-based), or an empty handle.
    Attribute attribute(unsigned position) const;
    // Whether this class is `other` or derives from it. An empty `other`
    // reports DataError::NullAdaptor with "Class".
    bool isKindOf(Class other) const;
    // Whether objects of the class can be referenced.
    bool isReferenceable() const;
    // The number its provider gave the class; 0 until it is activated.
    unsigned classNumber() const;
    unsigned shapeNumber() const;
    // Lets the class veto a property before an object takes it.
    void verifyProperty(const char* name, DataSpecification* specification);
    // The Object specification of the class (level Access), built once and
    // kept alive by the class; the caller gets no reference.
    DataSpecification* objectSpecification() const;
    // The provider that owns the class.
    schema_provider::SchemaProvider* provider() const;

    // The adaptor as it stands, without resolving; an empty handle reports
    // DataError::NullAdaptor with "Class".
    data_adaptor::Class* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle for each
    // attribute in order (the count asked again before each step) until one
    // answers false; then visitEnd(*this).
    void accept(DataVisitor& visitor) override;

private:
    // Puts the real class in place of a lazy stand-in when it can be found.
    void resolveIfNecessary() const;
    // Resolves, then the adaptor or DataError::NullAdaptor "Class".
    data_adaptor::Class* resolvedAdaptor() const;
};

}  // namespace data
}  // namespace vela
