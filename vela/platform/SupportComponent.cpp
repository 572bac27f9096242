/*
 * Holds the component as a function-local static, which C++ constructs once even when several
 * threads arrive together.
 */
#include "vela/platform/SupportComponent.h"

namespace vela {
namespace component {

const SupportComponent& SupportComponent::instance() {
    static const SupportComponent component;
    return component;
}

}  // namespace component
}  // namespace vela
