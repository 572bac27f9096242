// Where the data layer announces that objects are created, deleted or
// changed.
//
// The operations that create persistent objects, delete objects through
// their handles, or change attribute values of objects whose store is not
// transient call these entry points; the broadcaster hands each event to the
// listeners registered for it. A change event comes in two forms: with the
// new value as a Variable (scalar values written into an attribute) or with
// the value's own adaptor (strings, references and collections, whose
// attribute the adaptor names itself).
//
// Every entry point may be called from any thread and reports nothing of its
// own; an error raised by a listener passes on to the caller.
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

class VELA_API ObjectEventBroadcaster {
public:
    ObjectEventBroadcaster() = delete;

    // A persistent object has been created.
    static void onObjectCreated(data_adaptor::Object* object);

    // An object is about to be deleted through its handle (in every store).
    static void onObjectDelete(data_adaptor::Object* object);

    // `attribute` of the object that holds `adaptor` is about to change, or
    // has changed, to `value`.
    static void onAttributeValueChanging(data_adaptor::Adaptor* adaptor, data_adaptor::Attribute* attribute,
                                         Variable& value);
    static void onAttributeValueChanged(data_adaptor::Adaptor* adaptor, data_adaptor::Attribute* attribute,
                                        Variable& value);

    // The value adaptor `value` (a string, reference or collection that is
    // the value of an attribute, value->attribute()) is about to change, or
    // has changed.
    static void onAttributeValueChanging(data_adaptor::Adaptor* value);
    static void onAttributeValueChanged(data_adaptor::Adaptor* value);
};

}  // namespace data
}  // namespace vela
