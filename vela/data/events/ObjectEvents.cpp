/*
 * Checks the arguments of the event calls and passes them to the static functions of
 * ObjectEventBroadcaster, keeping no state of its own. Each registering function tests the
 * listener before the attribute or class, so a call that lacks both reports the listener.
 */
#include "vela/data/events/ObjectEvents.h"

#include "vela/data/DataError.h"
#include "vela/data/events/ObjectEventBroadcaster.h"

namespace vela {
namespace data {

namespace {

void requireListener(const ObjectEventListener* listener) {
    if (listener == nullptr) report(DataError::NullListener);
}

void requireAttribute(const Attribute& attribute) {
    if (!attribute) report(DataError::NullListenAttribute);
}

void requireClass(const Class& objectClass) {
    if (!objectClass) report(DataError::NullListenClass);
}

}  // namespace

// The checks have to come first: report does not return, so the broadcaster is reached only with a
// listener that is not null and an attribute that is not empty.
void registerForObjectPreChangeEvents(ObjectEventListener* listener, Attribute attribute) {
    requireListener(listener);
    requireAttribute(attribute);
    ObjectEventBroadcaster::registerForObjectPreChangeEvents(listener, attribute);
}

void registerForObjectPostChangeEvents(ObjectEventListener* listener, Attribute attribute) {
    requireListener(listener);
    requireAttribute(attribute);
    ObjectEventBroadcaster::registerForObjectPostChangeEvents(listener, attribute);
}

void registerForObjectCreateEvents(ObjectEventListener* listener, Class objectClass) {
    requireListener(listener);
    requireClass(objectClass);
    ObjectEventBroadcaster::registerForObjectCreateEvents(listener, objectClass);
}

void registerForObjectDeleteEvents(ObjectEventListener* listener, Class objectClass) {
    requireListener(listener);
    requireClass(objectClass);
    ObjectEventBroadcaster::registerForObjectDeleteEvents(listener, objectClass);
}

// Null is passed over silently here, unlike in the registering functions, so a caller may
// unregister a listener it never had.
void unregisterObjectEventListener(ObjectEventListener* listener) {
    if (listener != nullptr) ObjectEventBroadcaster::unregisterObjectEventListener(listener);
}

void enableEventBroadcasting(bool on) { ObjectEventBroadcaster::enableEventBroadcasting(on); }

}  // namespace data
}  // namespace vela
