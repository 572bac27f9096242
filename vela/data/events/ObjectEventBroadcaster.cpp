#include "vela/data/events/ObjectEventBroadcaster.h"

namespace vela {
namespace data {

// Listeners cannot register yet, so every registry is empty and each event
// reaches nobody: the entry points are where the callers already announce
// their events, and delivery to registered listeners is added here.

void ObjectEventBroadcaster::onObjectCreated(data_adaptor::Object*) {}

void ObjectEventBroadcaster::onObjectDelete(data_adaptor::Object*) {}

void ObjectEventBroadcaster::onAttributeValueChanging(data_adaptor::Adaptor*, data_adaptor::Attribute*, Variable&) {}

void ObjectEventBroadcaster::onAttributeValueChanged(data_adaptor::Adaptor*, data_adaptor::Attribute*, Variable&) {}

void ObjectEventBroadcaster::onAttributeValueChanging(data_adaptor::Adaptor*) {}

void ObjectEventBroadcaster::onAttributeValueChanged(data_adaptor::Adaptor*) {}

}  // namespace data
}  // namespace vela
