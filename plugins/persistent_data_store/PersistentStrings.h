// The string values of persistent objects' attributes.
//
// A string attribute holds a string of the transient store's kinds and
// storages that belongs to this store instead: the store is not transient,
// so every change of the string raises the one-argument change events
// (around the change, as the string handles do), and the string knows the
// object and attribute whose value it is, so that the events name them.
#pragma once

#include "vela/data_adaptor/String.h"

namespace vela {
namespace data_adaptor {
class Attribute;
class Object;
}  // namespace data_adaptor

namespace data {
class DataSpecification;
}

namespace persistent_data_store {

class PersistentDataStore;

// A new, empty string of `spec` (a String specification, kept alive by the
// string) for `attribute` of `owner`, held by nobody yet; null for an
// encoding or storage that strings do not have.
data_adaptor::String* createStringValue(data::DataSpecification* spec, const PersistentDataStore* store,
                                        data_adaptor::Object* owner, data_adaptor::Attribute* attribute);

}  // namespace persistent_data_store
}  // namespace vela
