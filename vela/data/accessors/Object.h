// The handle of an object.
//
// An Object handle holds one counted reference to a data_adaptor::Object, or
// none (an empty handle), and forwards to it. Objects are made by the
// factory functions of vela/data_store/Factory.h (createTransientObject,
// createPersistentObject) and found by identifier (objectFor). Copying a
// handle shares the object; moving behaves exactly as copying.
//
//     Object person = createTransientObject(personClass);
//     Variable age = person["age"];
//     ValueAccess::set<int>(age, 42);
//     int years = ValueAccess::get<int>(person.attributeValue("age"));
//
// Attribute and property values come back as Variables bound to the
// object's storage: writing such a Variable writes the object.
//
// The short forms name an attribute and report a name the class does not
// have, where operator[] and attributeValue() answer an empty Variable:
//
//     book.set("year", 2001);                 // DataError::NoSuchAttribute for "yaer"
//     int year = book.get<int>("year");
//     book.set("sequel", otherBook);          // a reference attribute designates it
//
// Every operation reports DataError::NullAdaptor with "Object" on an empty
// handle; the store's own errors (DataError::DeletedObject for a deleted
// transient object, ...) pass on.
//
// Threads: handles on one object may be copied and dropped on any threads
// at once (only the reference count is shared), but the object's contents
// are not guarded. A transient object's attribute and property values, and
// the strings and collections held in them, belong to one thread at a time:
// threads that share an object must take turns under a lock of their own.
#pragma once

#include "vela/data/Values.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Object;
}

namespace data {

class Attribute;
class Class;
class Sequence;
class Variable;

namespace details {

// A Variable bound to one attribute value of an object for the span of one
// typed read or write through the object's handle (Object::get and
// Object::set). The transient store binds it without counting references,
// since the handle holds the object and the object its values for as long
// as the binding lives; other stores bind it as attributeValue() does. A
// name (or an attribute whose name) the class does not have reports
// DataError::NoSuchAttribute with the name, as Object::at() does. Never
// copied out: a copy of value() is an ordinary counted Variable.
class VELA_API AttributeBinding {
public:
    AttributeBinding(const Object& object, const char* name);
    AttributeBinding(const Object& object, const Attribute& attribute);
    ~AttributeBinding();

    AttributeBinding(const AttributeBinding&) = delete;
    AttributeBinding& operator=(const AttributeBinding&) = delete;

    Variable& value() { return value_; }

private:
    Variable value_;
    bool borrowed_;
};

}  // namespace details

class VELA_API Object : public Accessor {
public:
    Object();
    // Takes one reference on `adaptor` when it is not null.
    explicit Object(data_adaptor::Object* adaptor);
    Object(const Object& other);
    Object(Object&& other);
    Object& operator=(const Object& other);
    Object& operator=(Object&& other);
    ~Object() override;

    // The object's class (empty when the store knows none); the flag belongs
    // to the store.
    Class getClass(bool flag = true) const;

    unsigned int classNumber() const;

    // The object's identifier in a fresh, unbound Variable.
    Variable identifier() const;

    // A fresh Variable bound to the value of the attribute `name`; a null
    // Variable when the class has no such attribute.
    Variable attributeValue(const char* name);
    Variable operator[](const char* name);

    // A fresh Variable bound to the value of the attribute `name`, like
    // attributeValue(); a name the class does not have reports
    // DataError::NoSuchAttribute with the name (a null name
    // DataError::InvalidArgument), never an empty Variable.
    Variable at(const char* name);

    // The value of the attribute `name` as T (vela::data::get<T>), and
    // writing `value` into it (vela::data::set: a native value, a handle or
    // a Variable; an Object given to a reference attribute designates that
    // object). An unknown name reports DataError::NoSuchAttribute; the
    // conversions report as the typed access does.
    template <class T>
    T get(const char* name);
    template <class T>
    void set(const char* name, const T& value);

    // The same through an Attribute handle found once: its own slot needs
    // no name lookup. An attribute of another class goes by its name; one
    // whose name this class does not have reports DataError::NoSuchAttribute
    // with the name, an empty handle DataError::NullAdaptor with
    // "Attribute".
    template <class T>
    T get(const Attribute& attribute);
    template <class T>
    void set(const Attribute& attribute, const T& value);

    // Binds `out` to the value of `attribute`. An empty `attribute` reports
    // DataError::NullAdaptor with "Attribute".
    void attributeValue(const Attribute& attribute, Variable& out);

    // Adds the property `name` holding a copy of `value`, replacing an
    // earlier property of that name.
    void addPropertyValue(const char* name, const Variable& value);

    // A fresh Variable bound to the property `name`; a null Variable when the
    // object carries no such property.
    Variable propertyValue(const char* name);

    // Removes the property `name`.
    void deletePropertyValue(const char* name);

    // The object's attribute values in attribute order, each bound to the
    // object's storage.
    Sequence values();

    // The edges of this object that the edge providers know for the
    // arguments, as a sequence of Edge values. The edge provider plug-in
    // reads the arguments and is loaded on first use; when it cannot be,
    // reports DataError::UnableToLoadEdgeProvider.
    Sequence edges(Attribute attribute, Class firstClass, Class secondClass, bool flag);

    // Announces the deletion to the object listeners, deletes the object in
    // its store and leaves this handle empty. Other handles on the object
    // keep it; its store decides what they can still do with it.
    void deleteObject();

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Object".
    data_adaptor::Object* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle with each
    // attribute and its value in attribute order until one answers false;
    // then visitEnd(*this). An object without class reports
    // DataError::NullAdaptor with "Class", an empty attribute of its class
    // DataError::NullAdaptor with "Attribute".
    void accept(DataVisitor& visitor) override;
};

template <class T>
inline T Object::get(const char* name) {
    details::AttributeBinding bound(*this, name);
    return vela::data::get<T>(bound.value());
}

template <class T>
inline void Object::set(const char* name, const T& value) {
    details::AttributeBinding bound(*this, name);
    vela::data::set(bound.value(), value);
}

template <class T>
inline T Object::get(const Attribute& attribute) {
    details::AttributeBinding bound(*this, attribute);
    return vela::data::get<T>(bound.value());
}

template <class T>
inline void Object::set(const Attribute& attribute, const T& value) {
    details::AttributeBinding bound(*this, attribute);
    vela::data::set(bound.value(), value);
}

}  // namespace data
}  // namespace vela
