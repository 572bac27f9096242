// What the store's adaptors that are attribute values have in common.
//
// A reference, a collection or an embedded object that is the value of an
// attribute of a persistent object knows that object (its owner) and that
// attribute, so that the change events its changes raise name them, and so
// that the store can answer rootObject() for it: the persistent object at
// the top of the chain of owners. The owner is not counted (it holds the
// value); when it goes, it tells its values, which then belong to no
// object.
#pragma once

namespace vela {
namespace data_adaptor {
class Object;
}

namespace persistent_data_store {

class OwnedValue {
public:
    // The object whose attribute value this is, or null.
    virtual data_adaptor::Object* owner() const = 0;
    // The owner is going: the value belongs to no object from now on.
    virtual void detachFromOwner() = 0;

protected:
    ~OwnedValue() = default;
};

}  // namespace persistent_data_store
}  // namespace vela
