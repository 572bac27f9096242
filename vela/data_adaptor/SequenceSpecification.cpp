/*
 * Builds the Access-level specification by which a sequence describes itself, wrapped around that
 * of its elements.
 */
#include "vela/data_adaptor/SequenceSpecification.h"

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"

namespace vela {
namespace data_adaptor {
namespace details {

// The result comes counted: StringSequence keeps it in a member and hands the raw pointer to
// setSpecification().
boost::intrusive_ptr<data::DataSpecification> sequenceSpecificationOf(data::DataSpecification* element) {
    if (element == nullptr) element = data::SpecificationForLogicalType<15728607>::get();  // All
    return data::DataSpecificationBuilder<131072>()  // Sequence
        .setElementSpecification(element)
        .build(data::DataSpecificationLevel::Access, false);
}

}  // namespace details
}  // namespace data_adaptor
}  // namespace vela
