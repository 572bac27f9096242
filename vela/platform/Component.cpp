#include "vela/platform/Component.h"

namespace vela {
namespace component {

Component::Component() = default;
Component::~Component() = default;

}  // namespace component
}  // namespace vela
