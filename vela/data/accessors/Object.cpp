#include "vela/data/accessors/Object.h"

#include "vela/data_adaptor/Object.h"

namespace vela {
namespace data {

Object::Object() = default;

Object::Object(data_adaptor::Object* adaptor) : Accessor(adaptor) {}

Object::Object(const Object& other) = default;

// A moved-from handle keeps its object, as every handle does.
Object::Object(Object&& other) : Accessor(static_cast<const Accessor&>(other)) {}

Object& Object::operator=(const Object& other) = default;

Object& Object::operator=(Object&& other) { return *this = static_cast<const Object&>(other); }

Object::~Object() = default;

data_adaptor::Object* Object::adaptor() const {
    return static_cast<data_adaptor::Object*>(requireAdaptor("Object"));
}

}  // namespace data
}  // namespace vela
