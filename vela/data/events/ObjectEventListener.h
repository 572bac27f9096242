// The base of everything that watches objects.
//
// A listener overrides the events it wants and registers for them with the
// functions of vela/data/events/ObjectEvents.h: for the creation or deletion
// of the objects of a class (and of its subclasses), or for the changes of
// one attribute. The registries hold plain pointers to their listeners and
// do not own them; a listener leaves every registry when it is destroyed.
//
// Listeners are called on the thread that raised the event, while the
// registry of that event is held shared: a listener must not register or
// unregister listeners, nor destroy itself, while it is being called. A
// listener that may still be called on another thread while it is being
// destroyed must unregister in its own destructor first, before its own
// members go.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Adaptor;
class Attribute;
class Object;
}  // namespace data_adaptor

namespace data {

class Variable;

class VELA_API ObjectEventListener {
public:
    // Leaves every registry (as unregisterObjectEventListener).
    virtual ~ObjectEventListener();

    // Each event does nothing unless overridden.
    virtual void onObjectCreated(data_adaptor::Object* object);
    // A string, reference or collection `value` of `attribute` is about to
    // change, or has changed.
    virtual void onAttributeValueChanging(data_adaptor::Object* object, data_adaptor::Attribute* attribute,
                                          data_adaptor::Adaptor* value);
    // A scalar value of `attribute` is about to change to `value`, or has
    // changed to it.
    virtual void onAttributeValueChanging(data_adaptor::Object* object, data_adaptor::Attribute* attribute,
                                          Variable& value);
    virtual void onAttributeValueChanged(data_adaptor::Object* object, data_adaptor::Attribute* attribute,
                                         data_adaptor::Adaptor* value);
    virtual void onAttributeValueChanged(data_adaptor::Object* object, data_adaptor::Attribute* attribute,
                                         Variable& value);
    virtual void onObjectDelete(data_adaptor::Object* object);

    // Copies nothing: registrations belong to the listener they were made
    // for.
    ObjectEventListener& operator=(const ObjectEventListener&);

protected:
    ObjectEventListener();
    // A copy is registered nowhere.
    ObjectEventListener(const ObjectEventListener&);
};

}  // namespace data
}  // namespace vela
