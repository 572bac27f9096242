// Where the data layer announces that objects are created, deleted or
// changed, and where listeners register to hear it.
//
// The operations that create persistent objects, delete objects through
// their handles, or change attribute values of objects whose store is not
// transient call the on... entry points; the broadcaster hands each event to
// the listeners registered for it. A change event comes in two forms: with
// the new value as a Variable (scalar values written into an attribute) or
// with the value's own adaptor (strings, references and collections, whose
// attribute the adaptor names itself).
//
// Four registries, each with its own reader-writer lock: the listeners for
// the pre-change and for the post-change events, keyed by attribute (its
// declaring class's number and its id, so that a listener hears the
// attribute on objects of every class that has it), and the listeners for
// the create and for the delete events, keyed by class number. A class
// event reaches the listeners of the object's class and of its
// superclasses: the first event of a class number looks up which registered
// classes it is a kind of and keeps the answer (or that it has no
// listeners) until the next registration, after which the class is looked
// up again, so that a registration for a superclass reaches subclasses seen
// before. A listener that several registered classes lead to is called once
// per event, as is one registered twice for the same class or attribute.
//
// Events are delivered holding their registry shared, so events of one kind
// may be delivered on several threads at once; registration,
// unregistration and the look-up of a class hold it exclusively, through
// upgradable ownership, so that deliveries are not held back while they
// wait (a listener may raise another registry's event). An event
// raised from inside a listener is delivered under the lock its thread holds
// already, and its class is then looked up without being kept. The quick
// tests (are there listeners at all, is broadcasting on) read no lock: an
// event may miss a listener that is being registered at that moment.
//
// The entry points report nothing of their own (a class look-up may); an
// error raised by a listener passes on to the caller.
#pragma once

#include "vela/platform/Export.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data_adaptor {
class Adaptor;
class Attribute;
class Object;
}  // namespace data_adaptor

namespace data {

class ObjectEventListener;
class Variable;

class VELA_API ObjectEventBroadcaster {
public:
    ObjectEventBroadcaster() = delete;

    // Adds `listener` for the changes of `attribute`; an empty attribute
    // reports DataError::NullAdaptor with "Attribute", one of a class
    // without a number DataError::InvalidArgument.
    static void registerForObjectPreChangeEvents(ObjectEventListener* listener, Attribute attribute);
    static void registerForObjectPostChangeEvents(ObjectEventListener* listener, Attribute attribute);

    // Adds `listener` for the creation (deletion) of objects of `objectClass`
    // and its subclasses; the class is resolved first (empty:
    // DataError::NullAdaptor with "Class"; not activated:
    // DataError::InvalidArgument).
    static void registerForObjectCreateEvents(ObjectEventListener* listener, Class objectClass);
    static void registerForObjectDeleteEvents(ObjectEventListener* listener, Class objectClass);

    // Takes `listener` out of all four registries.
    static void unregisterObjectEventListener(ObjectEventListener* listener);

    // Switches every delivery on or off (on when the library is loaded);
    // while it is off, no listener is called and no class is looked up.
    static void enableEventBroadcasting(bool on);
    static bool isBroadcastingEnabled();

    // A persistent object has been created.
    static void onObjectCreated(data_adaptor::Object* object);

    // An object is about to be deleted through its handle (in every store).
    static void onObjectDelete(data_adaptor::Object* object);

    // `attribute` of the object that holds `adaptor` is about to change, or
    // has changed, to `value`. When `adaptor` is an embedded object (an
    // object that names the attribute it is the value of), the one-argument
    // event of that attribute comes first (before) or last (after) as well.
    static void onAttributeValueChanging(data_adaptor::Adaptor* adaptor, data_adaptor::Attribute* attribute,
                                         Variable& value);
    static void onAttributeValueChanged(data_adaptor::Adaptor* adaptor, data_adaptor::Attribute* attribute,
                                        Variable& value);

    // The value adaptor `value` (a string, reference or collection that is
    // the value of an attribute, value->attribute()) is about to change, or
    // has changed. The second first tells the value itself
    // (Adaptor::closeObject), so that its store can keep the change, and
    // passes on what that reports.
    static void onAttributeValueChanging(data_adaptor::Adaptor* value);
    static void onAttributeValueChanged(data_adaptor::Adaptor* value);
};

}  // namespace data
}  // namespace vela
