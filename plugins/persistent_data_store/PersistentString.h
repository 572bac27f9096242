// The strings of the stand-in persistent store's objects.
//
// A String attribute of a persistent object holds a string of this store:
// the transient store's string of the attribute's encoding and storage, but
// belonging to the persistent store and naming its attribute, so that every
// change made through a handle on it raises the attribute change events.
// The string may outlive its object (a handle keeps it); it then still
// names the attribute, which it keeps alive.
#pragma once

#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/String.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore;

// A new string of `spec` for `attribute`, belonging to `store`, without a
// reference for the caller; null for an encoding or storage that no string
// kind has.
data_adaptor::String* createPersistentString(data::DataSpecification* spec, const PersistentDataStore* store,
                                             const data::Attribute& attribute);

}  // namespace persistent_data_store
}  // namespace vela
