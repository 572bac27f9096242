// The strings of the stand-in persistent store's objects.
//
// A String attribute of a persistent object holds a string of this store:
// the transient store's string of the attribute's encoding and storage, but
// belonging to the persistent store and naming its attribute, so that every
// change made through a handle on it raises the attribute change events.
// The string knows its object, so that the store can name the object whose
// attribute changed; it may outlive the object (a handle keeps it), and then
// still names the attribute, which it keeps alive, but no object.
#pragma once

#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/String.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore;
class PersistentObject;

// What every string of an object of this store knows besides its text.
class StringOfObject {
public:
    explicit StringOfObject(PersistentObject* owner) : owner_(owner) {}
    virtual ~StringOfObject() = default;

    // The object whose attribute the string is, or null once it has gone.
    PersistentObject* owner() const { return owner_; }
    // Called by the object when it goes.
    void detachFromOwner() { owner_ = nullptr; }

private:
    PersistentObject* owner_;
};

// A new string of `spec` for `attribute` of `owner`, belonging to `store`,
// without a reference for the caller; null for an encoding or storage that
// no string kind has.
data_adaptor::String* createPersistentString(data::DataSpecification* spec, const PersistentDataStore* store,
                                             PersistentObject* owner, const data::Attribute& attribute);

}  // namespace persistent_data_store
}  // namespace vela
