// The component that names every error this library reports.
#pragma once

#include "vela/platform/Component.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class VELA_API DataComponent final : public component::Component {
public:
    // The one instance. It is built on first use: across the library's source
    // files the order of static construction is not defined, and an error may
    // be reported while another file's static objects are still being built.
    static const DataComponent& instance();

    const char* name() const override { return "Data"; }
    const char* code() const override { return "DATA"; }

private:
    DataComponent() = default;
};

}  // namespace data
}  // namespace vela
