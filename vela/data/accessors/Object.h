// The handle of an object.
//
// An Object handle holds one counted reference to a data_adaptor::Object, or
// none (an empty handle), and forwards to it. Objects are made by the
// factory functions of vela/data_store/Factory.h (createTransientObject,
// createPersistentObject) and found by identifier (objectFor). Copying a
// handle shares the object; moving behaves exactly as copying.
//
// Operations that need the object report DataError::NullAdaptor with
// "Object" on an empty handle.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Object;
}

namespace data {

class VELA_API Object : public Accessor {
public:
    Object();
    // Takes one reference on `adaptor` when it is not null.
    explicit Object(data_adaptor::Object* adaptor);
    Object(const Object& other);
    Object(Object&& other);
    Object& operator=(const Object& other);
    Object& operator=(Object&& other);
    ~Object() override;

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Object".
    data_adaptor::Object* adaptor() const;
};

}  // namespace data
}  // namespace vela
