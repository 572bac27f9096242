// A sequence over the attribute values of an object.
//
// Object::values() hands one out. It walks the attributes of the object's
// class in order and yields each attribute's value bound to the object's
// storage, so writing an element writes the object. Its elements are of
// every type (its element specification is the standard one of logical type
// All). It keeps the object alive, and the object's class through the
// attribute sequence it walks; like that sequence, its length is the class's
// number of attributes when it was made. It belongs to no store and is
// deleted when its last reference goes.
#pragma once

#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {

class Object;

class VELA_API ObjectSequence : public Sequence {
public:
    // Walks `object`. A null object reports DataError::InvalidArgument
    // ("Null argument", "object"), an object without class
    // DataError::NullAdaptor with "Class".
    explicit ObjectSequence(Object* object);
    ~ObjectSequence() override;

    // Binds `out` to the current attribute's value, or makes it null before
    // the first next() and after the last. The object's own errors pass on
    // (DataError::DeletedObject for a deleted transient object).
    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    data::Object object_;
    data::Sequence attributes_;
};

}  // namespace data_adaptor
}  // namespace vela
