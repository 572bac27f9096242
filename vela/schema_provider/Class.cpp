#include "vela/schema_provider/Class.h"

#include <mutex>

#include "vela/data/DataError.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data {

namespace {

const char* const kHandleName = "Class";

// One lock for every lazy class handle of the process. Built on first use,
// so that a handle resolved from start-up code finds it whatever the order
// in which the units start.
std::mutex& lazyResolutionMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

Class::Class() = default;
Class::Class(data_adaptor::Class* adaptor) : Accessor(adaptor) {}
Class::Class(const Class& other) = default;
Class::Class(Class&& other) : Accessor(other) {}
Class& Class::operator=(const Class& other) = default;
Class& Class::operator=(Class&& other) { return *this = static_cast<const Class&>(other); }
Class::~Class() = default;

void Class::resolveIfNecessary() const {
    auto* standIn = static_cast<data_adaptor::Class*>(Accessor::adaptor());
    if (standIn == nullptr || standIn->isResolved()) return;
    // The search runs without the lock: it goes into the provider registry,
    // the plug-in loads and the providers, any of which may take locks of
    // their own or use other lazy handles (which take this lock). Only the
    // exchange of adaptors is made under it.
    //
    // Both handles are declared before the lock so that they are let go
    // after it: releasing the stand-in may dispose of it through its store.
    // `found` takes the reference that resolve() handed back with the class.
    const Class keptStandIn(standIn);
    const Class found(standIn->resolve());
    if (!found) return;
    std::lock_guard<std::mutex> lock(lazyResolutionMutex());
    // Asked again under the lock: when the handle no longer holds this
    // stand-in, an earlier resolution has put its class in, and that one
    // stays.
    if (Accessor::adaptor() != standIn) return;
    replaceAdaptor(found.adaptor());
}

data_adaptor::Class* Class::resolvedAdaptor() const {
    resolveIfNecessary();
    return static_cast<data_adaptor::Class*>(requireAdaptor(kHandleName));
}

data_adaptor::Class* Class::adaptor() const { return static_cast<data_adaptor::Class*>(requireAdaptor(kHandleName)); }

const char* Class::name() const { return resolvedAdaptor()->name(); }

ClassStatus::type Class::status() const { return resolvedAdaptor()->status(); }

const char* Class::superclassName() const { return resolvedAdaptor()->superclassName(); }

unsigned Class::superclassNumber() const { return resolvedAdaptor()->superclassNumber(); }

Sequence Class::subclasses() const { return Sequence(resolvedAdaptor()->subclasses()); }

Sequence Class::attributes() const { return Sequence(resolvedAdaptor()->attributes()); }

Attribute Class::lookupAttribute(const char* name) const {
    return Attribute(resolvedAdaptor()->lookupAttribute(name));
}

Attribute Class::lookupAttribute(unsigned id, unsigned declaringClassId) const {
    return Attribute(resolvedAdaptor()->lookupAttribute(id, declaringClassId));
}

unsigned Class::numberOfAttributes() const { return resolvedAdaptor()->numberOfAttributes(); }

Attribute Class::attribute(unsigned position) const { return Attribute(resolvedAdaptor()->attribute(position)); }

bool Class::isKindOf(Class other) const {
    data_adaptor::Class* mine = resolvedAdaptor();
    return mine->isKindOf(other.resolvedAdaptor());
}

bool Class::isReferenceable() const { return resolvedAdaptor()->isReferenceable(); }

unsigned Class::classNumber() const { return resolvedAdaptor()->classNumber(); }

unsigned Class::shapeNumber() const { return resolvedAdaptor()->shapeNumber(); }

void Class::verifyProperty(const char* name, DataSpecification* specification) {
    resolvedAdaptor()->verifyProperty(name, specification);
}

DataSpecification* Class::objectSpecification() const { return resolvedAdaptor()->objectSpecification(); }

schema_provider::SchemaProvider* Class::provider() const { return resolvedAdaptor()->provider(); }

void Class::accept(DataVisitor& visitor) {
    resolveIfNecessary();
    if (!visitor.visitStart(*this)) return;
    for (unsigned position = 0; position < numberOfAttributes(); ++position) {
        if (!visitor.visitMiddle(*this, attribute(position))) break;
    }
    visitor.visitEnd(*this);
}

}  // namespace data
}  // namespace vela
