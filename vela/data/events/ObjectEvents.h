// Registering listeners for object events.
//
// These are the functions applications call; each checks its arguments
// before anything changes and then hands over to ObjectEventBroadcaster
// (vela/data/events/ObjectEventBroadcaster.h), which says who hears what.
#pragma once

#include "vela/platform/Export.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

class ObjectEventListener;

// `listener` hears the changes of `attribute` (before / after each change)
// on objects of every class that has it. A null listener reports
// DataError::NullListener, an empty attribute DataError::NullListenAttribute.
VELA_API void registerForObjectPreChangeEvents(ObjectEventListener* listener, Attribute attribute);
VELA_API void registerForObjectPostChangeEvents(ObjectEventListener* listener, Attribute attribute);

// `listener` hears the creation (deletion) of the objects of `objectClass`
// and of its subclasses. A null listener reports DataError::NullListener, an
// empty class DataError::NullListenClass.
VELA_API void registerForObjectCreateEvents(ObjectEventListener* listener, Class objectClass);
VELA_API void registerForObjectDeleteEvents(ObjectEventListener* listener, Class objectClass);

// Takes `listener` out of every registry; nothing for null.
VELA_API void unregisterObjectEventListener(ObjectEventListener* listener);

// Switches the delivery of every event on or off.
VELA_API void enableEventBroadcasting(bool on);

}  // namespace data
}  // namespace vela
