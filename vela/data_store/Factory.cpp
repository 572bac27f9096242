/*
 * Gives clients handles and identifiers in place of raw adaptors. Each function hands its
 * arguments to a details function, unwrapped to a raw pointer where that is what it takes, and
 * wraps an adaptor that comes back at once. Empty arguments are not tested here.
 */
#include "vela/data_store/Factory.h"

#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/FactoryAdaptors.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

Sequence createScanSequence(unsigned int type, const char* className) {
    return Sequence(data_store::details::createScanSequence(type, className));
}

Object createTransientObject(const Class& objectClass) {
    return Object(data_store::details::createTransientObject(objectClass));
}

Object createTransientObject(const boost::intrusive_ptr<DataSpecification>& spec) {
    // Passed as a raw pointer, so the caller's reference has to hold the specification until the
    // new object has its own.
    return Object(data_store::details::createTransientObject(spec.get()));
}

Object createPersistentObject(const Class& objectClass) {
    // Null stands for no placement wish; the overload with conditions passes their address to the
    // same details function.
    return Object(data_store::details::createPersistentObject(objectClass, nullptr));
}

Object createPersistentObject(const Class& objectClass, const placement::Conditions& conditions) {
    return Object(data_store::details::createPersistentObject(objectClass, &conditions));
}

Object createPersistentObject(unsigned int classNumber) {
    return Object(data_store::details::createPersistentObject(classNumber, nullptr));
}

Object createPersistentObject(unsigned int classNumber, const placement::Conditions& conditions) {
    return Object(data_store::details::createPersistentObject(classNumber, &conditions));
}

Object objectFor(const kaId& id, bool flag) { return Object(data_store::details::objectFor(id, flag)); }

kaId oidFor(const Object& object) { return data_store::details::oidFor(object.adaptor()); }

Reference createReference(const Object& object, bool flag) {
    // Takes the whole handle, unlike oidFor(), as a store's createReference() also works from an
    // Object and not from its adaptor.
    return Reference(data_store::details::createReference(object, flag));
}

Reference referenceFor(const kaId& id) { return Reference(data_store::details::referenceFor(id)); }

kaId oidFor(const Reference& reference) { return data_store::details::oidFor(reference.adaptor()); }

}  // namespace data
}  // namespace vela
