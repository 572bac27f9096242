/*
 * Gives watchers of objects empty reactions to override and ties registration to the listener's
 * lifetime: copying and assigning leave the broadcaster untouched, while destruction takes this
 * address out of its registries.
 */
#include "vela/data/events/ObjectEventListener.h"

#include "vela/data/events/ObjectEventBroadcaster.h"

namespace vela {
namespace data {

ObjectEventListener::ObjectEventListener() = default;

ObjectEventListener::ObjectEventListener(const ObjectEventListener&) {}

ObjectEventListener& ObjectEventListener::operator=(const ObjectEventListener&) { return *this; }

// Runs after the derived part is gone, so an event arriving now would reach the empty defaults,
// not the overrides. The removal waits for deliveries under way in each registry.
ObjectEventListener::~ObjectEventListener() { ObjectEventBroadcaster::unregisterObjectEventListener(this); }

void ObjectEventListener::onObjectCreated(data_adaptor::Object*) {}

void ObjectEventListener::onAttributeValueChanging(data_adaptor::Object*, data_adaptor::Attribute*,
                                                   data_adaptor::Adaptor*) {}

void ObjectEventListener::onAttributeValueChanging(data_adaptor::Object*, data_adaptor::Attribute*, Variable&) {}

void ObjectEventListener::onAttributeValueChanged(data_adaptor::Object*, data_adaptor::Attribute*,
                                                  data_adaptor::Adaptor*) {}

void ObjectEventListener::onAttributeValueChanged(data_adaptor::Object*, data_adaptor::Attribute*, Variable&) {}

void ObjectEventListener::onObjectDelete(data_adaptor::Object*) {}

}  // namespace data
}  // namespace vela
