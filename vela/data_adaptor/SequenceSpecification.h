// The specification of a sequence that yields values of a given type.
//
// Every sequence over a collection describes itself as a Sequence (at
// Access level) of the collection's element, key or value specification.
// Internal to the library.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace vela {
namespace data {
class DataSpecification;
}

namespace data_adaptor {
namespace details {

// A new Sequence specification of `element`; a null `element` stands for
// the standard All specification, so that a collection that names no
// element type still walks as a sequence of some type.
boost::intrusive_ptr<data::DataSpecification> sequenceSpecificationOf(data::DataSpecification* element);

}  // namespace details
}  // namespace data_adaptor
}  // namespace vela
