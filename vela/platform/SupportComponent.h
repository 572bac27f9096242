// The component that names the errors of the support layer (range, argument
// and overflow failures raised by vela::error::Error's helpers).
#pragma once

#include "vela/platform/Component.h"
#include "vela/platform/Export.h"

namespace vela {
namespace component {

class VELA_API SupportComponent final : public Component {
public:
    // The one instance, built on first use so that it is valid whatever the
    // order in which the library's static objects are constructed.
    static const SupportComponent& instance();

    const char* name() const override { return "Support"; }
    const char* code() const override { return "SUPPORT"; }

private:
    SupportComponent() = default;
};

}  // namespace component
}  // namespace vela
