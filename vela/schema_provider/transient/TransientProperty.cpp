/*
 * Builds a schema property from a name, an id and a specification, and refuses to let another
 * value overwrite it.
 */
#include "vela/schema_provider/transient/TransientProperty.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"

namespace vela {
namespace schema_provider {
namespace transient {

// The base class is initialised first, so specification.get() still yields the pointer; the move
// into specification_ comes last.
TransientProperty::TransientProperty(const char* name, unsigned id,
                                     boost::intrusive_ptr<data::DataSpecification> specification)
    : data_adaptor::Property(specification.get()),
      name_(name ? name : ""),
      id_(id),
      specification_(std::move(specification)) {}

TransientProperty::~TransientProperty() = default;

void TransientProperty::setEqualTo(const data_adaptor::Adaptor&) {
    data::report(data::DataError::InvalidArgument, "The property of a schema cannot be overwritten", "other");
}

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
