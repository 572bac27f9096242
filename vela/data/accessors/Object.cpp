#include "vela/data/accessors/Object.h"

#include "vela/data/DataError.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Object";
}

Object::Object() = default;

Object::Object(data_adaptor::Object* adaptor) : Accessor(adaptor) {}

Object::Object(const Object& other) = default;

// A moved-from handle keeps its object, as every handle does.
Object::Object(Object&& other) : Accessor(static_cast<const Accessor&>(other)) {}

Object& Object::operator=(const Object& other) = default;

Object& Object::operator=(Object&& other) { return *this = static_cast<const Object&>(other); }

Object::~Object() = default;

data_adaptor::Object* Object::adaptor() const {
    return static_cast<data_adaptor::Object*>(requireAdaptor(kHandleName));
}

Class Object::getClass(bool flag) const { return Class(adaptor()->getClass(flag)); }

unsigned int Object::classNumber() const { return adaptor()->classNumber(); }

Variable Object::identifier() const {
    Variable out;
    adaptor()->identifier(out);
    return out;
}

Variable Object::attributeValue(const char* name) {
    Variable out;
    adaptor()->attributeValue(name, out);
    return out;
}

Variable Object::operator[](const char* name) { return attributeValue(name); }

Variable Object::at(const char* name) {
    Variable out;
    adaptor()->attributeValue(name, out);
    // Stores answer an empty Variable for a name the class does not have;
    // every attribute has a specification.
    if (out.isNull()) report(DataError::NoSuchAttribute, name);
    return out;
}

void Object::attributeValue(const Attribute& attribute, Variable& out) {
    data_adaptor::Object* object = adaptor();
    object->attributeValue(attribute.adaptor(), out);
}

namespace details {

AttributeBinding::AttributeBinding(const Object& object, const char* name) : borrowed_(false) {
    borrowed_ = object.adaptor()->bindAttributeValue(nullptr, name, value_);
    if (value_.isNull()) report(DataError::NoSuchAttribute, name);
}

AttributeBinding::AttributeBinding(const Object& object, const Attribute& attribute) : borrowed_(false) {
    data_adaptor::Object* adaptor = object.adaptor();
    data_adaptor::Attribute* held = attribute.adaptor();
    borrowed_ = adaptor->bindAttributeValue(held, nullptr, value_);
    if (value_.isNull()) report(DataError::NoSuchAttribute, held->name() != nullptr ? held->name() : "");
}

AttributeBinding::~AttributeBinding() {
    if (borrowed_) ValueAccess::Internals::dropBorrowed(value_);
}

}  // namespace details

void Object::addPropertyValue(const char* name, const Variable& value) { adaptor()->addPropertyValue(name, value); }

Variable Object::propertyValue(const char* name) {
    Variable out;
    adaptor()->propertyValue(name, out);
    return out;
}

void Object::deletePropertyValue(const char* name) { adaptor()->deletePropertyValue(name); }

Sequence Object::values() { return Sequence(adaptor()->values()); }

Sequence Object::edges(Attribute attribute, Class firstClass, Class secondClass, bool flag) {
    data_adaptor::Object* object = adaptor();
    return Sequence(object->edges(static_cast<data_adaptor::Attribute*>(attribute.Accessor::adaptor()),
                                  static_cast<data_adaptor::Class*>(firstClass.Accessor::adaptor()),
                                  static_cast<data_adaptor::Class*>(secondClass.Accessor::adaptor()), flag));
}

void Object::deleteObject() {
    data_adaptor::Object* object = adaptor();
    // The listeners hear of the deletion while the object can still answer
    // them, and only of one that will happen: deleting a deleted object is
    // refused by its store.
    if (!object->isDeleted()) data_adaptor::Object::onObjectDelete(object);
    object->deleteObject();
    replaceAdaptor(nullptr);
}

void Object::accept(DataVisitor& visitor) {
    data_adaptor::Object* object = adaptor();
    if (!visitor.visitStart(*this)) return;
    const Class objectClass(object->getClass(true));
    // An empty handle reports NullAdaptor "Class"; a lazily found class is
    // resolved by its first question.
    const unsigned int count = objectClass.numberOfAttributes();
    // One Variable bound to each value in turn: bound again to the same
    // object, it takes no new reference.
    Variable value;
    for (unsigned int position = 0; position < count; ++position) {
        const Attribute attribute = objectClass.attribute(position);
        attributeValue(attribute, value);
        if (!visitor.visitMiddle(*this, attribute, value)) break;
    }
    visitor.visitEnd(*this);
}

}  // namespace data
}  // namespace vela
