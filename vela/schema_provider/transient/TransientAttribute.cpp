/*
 * Builds an attribute from a name, an id and a value specification, and answers an assignment with
 * an error report without looking at the other adaptor.
 */
#include "vela/schema_provider/transient/TransientAttribute.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"

namespace vela {
namespace schema_provider {
namespace transient {

// The base class is initialized first and reads the raw pointer while the parameter still holds
// it; the member takes the reference over last.
TransientAttribute::TransientAttribute(const char* name, unsigned id,
                                       boost::intrusive_ptr<data::DataSpecification> valueSpecification)
    : data_adaptor::Attribute(valueSpecification.get()),
      name_(name ? name : ""),
      declaringClassId_(0),
      id_(id),
      valueSpecification_(std::move(valueSpecification)) {}

TransientAttribute::~TransientAttribute() = default;

void TransientAttribute::setEqualTo(const data_adaptor::Adaptor&) {
    data::report(data::DataError::InvalidArgument, "The attribute of a class cannot be overwritten", "other");
}

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
