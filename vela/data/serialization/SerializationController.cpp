#include "vela/data/serialization/SerializationController.h"

namespace vela {
namespace data {
namespace serialization {

// Acquire and release: what the canceller did before cancelling is seen by
// the serializer that sees the flag.
bool SerializationController::isCancelled() const { return cancelled_.load(std::memory_order_acquire); }
void SerializationController::cancel() { cancelled_.store(true, std::memory_order_release); }
void SerializationController::reset() { cancelled_.store(false, std::memory_order_release); }

}  // namespace serialization
}  // namespace data
}  // namespace vela
