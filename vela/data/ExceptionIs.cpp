// Exception::is for the data layer's own errors: it lives with the data
// layer's component, which the support layer does not know.
#include "vela/data/DataComponent.h"
#include "vela/data/DataError.h"
#include "vela/platform/Error.h"

namespace vela {
namespace error {

bool Exception::is(const data::DataError& error) const {
    return error_ && error_->component() == &data::DataComponent::instance() && error_->number() == error.number();
}

}  // namespace error
}  // namespace vela
