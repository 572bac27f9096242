#include "vela/data/serialization/SerializationController.h"

namespace vela {
namespace data {
namespace serialization {

bool SerializationController::isCancelled() const { return cancelled_; }
void SerializationController::cancel() { cancelled_ = true; }
void SerializationController::reset() { cancelled_ = false; }

}  // namespace serialization
}  // namespace data
}  // namespace vela
