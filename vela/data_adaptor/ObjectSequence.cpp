#include "vela/data_adaptor/ObjectSequence.h"

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data_adaptor {

namespace {

// The specification of every object sequence: a Sequence of All. Built on
// first use and kept for the life of the process, so that sequences made
// by static start-up or shut-down code find it and no object comparison has
// to build one.
data::DataSpecification* objectSequenceSpecification() {
    static const boost::intrusive_ptr<data::DataSpecification> specification =
        data::DataSpecificationBuilder<131072>()
            .setElementSpecification(data::SpecificationForLogicalType<15728607>::get())
            .build(data::DataSpecificationLevel::Access, false);
    return specification.get();
}

Object* requireObject(Object* object) {
    if (object == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "object");
    return object;
}

Class* requireClassOf(Object* object) {
    Class* objectClass = object->getClass(true);
    if (objectClass == nullptr) data::report(data::DataError::NullAdaptor, "Class");
    return objectClass;
}

}  // namespace

ObjectSequence::ObjectSequence(Object* object)
    : Sequence(objectSequenceSpecification(), nullptr),
      object_(requireObject(object)),
      attributes_(requireClassOf(object)->attributes()) {}

ObjectSequence::~ObjectSequence() = default;

bool ObjectSequence::next() { return attributes_.next(); }

void ObjectSequence::reset() { attributes_.reset(); }

void ObjectSequence::current(data::Variable& out) const {
    const data::Attribute attribute = data::details::ValueAccess::get<data::Attribute>(attributes_.current());
    if (!attribute) {
        out.clear();
        return;
    }
    // The handle is const here, but binding a value does not change the
    // object.
    const_cast<data::Object&>(object_).attributeValue(attribute, out);
}

}  // namespace data_adaptor
}  // namespace vela
