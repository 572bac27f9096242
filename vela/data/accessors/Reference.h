// The handle of a reference.
//
// A Reference handle holds one counted reference to a data_adaptor::Reference,
// or none, and forwards to it. References are made for an object by the
// object's own store (createReference in vela/data_store/Factory.h), found
// by identifier in the persistent store (referenceFor), or held as attribute
// values of objects.
//
//     Reference toPerson = createReference(person, false);
//     Object same = toPerson.referencedObject();
//
// Every operation reports DataError::NullAdaptor with "Reference" on an
// empty handle; the store's own errors pass on.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Reference;
}

namespace data {

class Class;
class Object;
class Variable;

class VELA_API Reference : public Accessor {
public:
    Reference();
    // Takes one reference on `adaptor` when it is not null.
    explicit Reference(data_adaptor::Reference* adaptor);
    Reference(const Reference& other);
    Reference(Reference&& other);
    Reference& operator=(const Reference& other);
    Reference& operator=(Reference&& other);
    ~Reference() override;

    // Which store the target lives in: 0 for the transient store, 1 for the
    // default persistent store.
    unsigned int dataStoreId() const;

    // Makes the reference designate nothing.
    void clear();

    // Designates `object`. An empty `object` reports DataError::NullAdaptor
    // with "Object"; with `check`, an object of a class outside the
    // reference's class reports DataError::IncompatibleReference.
    void set(const Object& object, bool check);

    // The target's identifier, in a fresh Variable or into `out`.
    Variable identifier() const;
    void identifier(Variable& out) const;

    // The designated object; the store reports what it cannot find (the
    // transient store: DataError::NullAdaptor with "Object").
    Object referencedObject() const;

    // The designated object's class, or an empty handle when the reference
    // designates nothing that can be found.
    Class referencedObjectClass() const;

    // Whether the reference designates something, or nothing.
    bool isValid() const;
    bool isNull() const;

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Reference".
    data_adaptor::Reference* adaptor() const;

    // Calls the visitor's visit(const Reference&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
