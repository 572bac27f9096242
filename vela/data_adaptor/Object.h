// The adaptor interface of objects.
//
// An object is an instance of a class: one value per attribute of its class,
// plus named properties that it may carry beyond its class. Each data store
// implements this interface for its own objects; clients reach it through
// the vela::data::Object handle. Attribute and property values are handed
// out as Variables bound to the object's storage, so that writing the
// Variable writes the object.
//
// The interface defines the comparison and the copying of objects for every
// store, in terms of the values sequence (values()): objects order by class
// name, then by their attribute values in attribute order.
#pragma once

#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data {
class Object;
}

namespace data_adaptor {

class Attribute;
class Class;
class Property;
class Sequence;

class VELA_API Object : public Adaptor {
public:
    ~Object() override;

    // Against a reference: the two identifiers, compared as Variables.
    // Against an object: the class names byte by byte as unsigned, then the
    // attribute values in order (the object whose values run out first
    // orders first). Any other value reports DataError::InvalidArgument
    // ("Cannot compare a <type> to an object", "other"); an object without
    // class reports DataError::NullAdaptor with "Class".
    int compare(const Adaptor& other) const override;

    // Copies `other`'s attribute values into this object's attributes, in
    // order, as far as the shorter of the two lists of attributes goes.
    // `other` must be exactly of logical type Object and of this object's
    // class or a subclass of it, else DataError::IncompatibleValue with the
    // text of `other`'s specification and then of this one's. The errors of
    // the value assignments pass on.
    void setEqualTo(const Adaptor& other) override;

    // The object's class; the meaning of the flag belongs to the store.
    virtual Class* getClass(bool flag) const = 0;

    virtual unsigned int classNumber() const = 0;

    // Writes the object's identifier into `out`.
    virtual void identifier(data::Variable& out) const = 0;

    // Binds `out` to the value of `attribute`, or of the attribute `name`.
    virtual void attributeValue(const Attribute* attribute, data::Variable& out) = 0;
    virtual void attributeValue(const char* name, data::Variable& out) = 0;

    // Binds `out`, an empty Variable, to the value of `attribute` (of the
    // attribute `name` when `attribute` is null) for the span of one typed
    // read or write by the object's handle, which holds the object
    // meanwhile; answers true when the binding took no references (see
    // AttributeBinding in vela/data/accessors/Object.h, the only caller).
    // The default binds as attributeValue() does and answers false. Errors
    // as attributeValue().
    virtual bool bindAttributeValue(const Attribute* attribute, const char* name, data::Variable& out);

    // Adds or replaces the property `name` with a copy of `value`.
    virtual void addPropertyValue(const char* name, const data::Variable& value) = 0;

    // Binds `out` to the value of a property.
    virtual void propertyValue(const Property* property, data::Variable& out) = 0;
    virtual void propertyValue(const char* name, data::Variable& out) = 0;

    // Removes the property `name`.
    virtual void deletePropertyValue(const char* name) = 0;

    // Marks the object deleted in its store.
    virtual void deleteObject() = 0;

    // Whether the object has been deleted, so that its handle raises no
    // delete event for a deletion the store will refuse. A store whose
    // objects cannot tell answers false.
    virtual bool isDeleted() const;

    // A new sequence over this object's attribute values, in the order of
    // its class's attributes, each bound to the object's storage; no
    // reference for the caller. An object without class reports
    // DataError::NullAdaptor with "Class".
    Sequence* values();

    // A new sequence of the edges of this object that the edge providers
    // know for the three arguments, which the edge provider plug-in reads
    // (it is loaded on first use); no reference for the caller. When the
    // plug-in cannot be loaded, reports DataError::UnableToLoadEdgeProvider.
    Sequence* edges(Attribute* attribute, Class* firstClass, Class* secondClass, bool flag);

protected:
    Object(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

private:
    friend class data::Object;

    const char* typeName() const override;

    // Announces the deletion of `object` (its handle calls this before it
    // deletes the object).
    static void onObjectDelete(Object* object);
};

}  // namespace data_adaptor
}  // namespace vela
