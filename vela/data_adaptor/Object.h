// The adaptor interface of objects.
//
// An object is an instance of a class: one value per attribute of its class,
// plus named properties that it may carry beyond its class. Each data store
// implements this interface for its own objects; clients reach it through
// the vela::data::Object handle. Attribute and property values are handed
// out as Variables bound to the object's storage, so that writing the
// Variable writes the object.
#pragma once

#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data_adaptor {

class Attribute;
class Class;
class Property;

class VELA_API Object : public Adaptor {
public:
    ~Object() override;

    // The object's class; the meaning of the flag belongs to the store.
    virtual Class* getClass(bool flag) const = 0;

    virtual unsigned int classNumber() const = 0;

    // Writes the object's identifier into `out`.
    virtual void identifier(data::Variable& out) const = 0;

    // Binds `out` to the value of `attribute`, or of the attribute `name`.
    virtual void attributeValue(const Attribute* attribute, data::Variable& out) = 0;
    virtual void attributeValue(const char* name, data::Variable& out) = 0;

    // Adds or replaces the property `name` with a copy of `value`.
    virtual void addPropertyValue(const char* name, const data::Variable& value) = 0;

    // Binds `out` to the value of a property.
    virtual void propertyValue(const Property* property, data::Variable& out) = 0;
    virtual void propertyValue(const char* name, data::Variable& out) = 0;

    // Removes the property `name`.
    virtual void deletePropertyValue(const char* name) = 0;

    // Marks the object deleted in its store.
    virtual void deleteObject() = 0;

protected:
    Object(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
