/*
 * Keeps an atomic count inside the object, which disposes of itself when the count returns to
 * zero. A new object starts at zero, so the first intrusive_ptr takes it to one, and releasing
 * that reference leads to finalRelease unless the object is immortal or the caller keeps it alive.
 */
#include "vela/platform/ReferenceCounted.h"

namespace vela {
namespace util {

ReferenceCounted::ReferenceCounted(bool immortal) : count_(0), immortal_(immortal) {}

ReferenceCounted::ReferenceCounted(const ReferenceCounted& other) : count_(0), immortal_(other.immortal_) {}

ReferenceCounted& ReferenceCounted::operator=(const ReferenceCounted&) { return *this; }

ReferenceCounted::~ReferenceCounted() = default;

int ReferenceCounted::addRef() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }

bool ReferenceCounted::addRefUnlessUnreferenced() {
    int current = count_.load(std::memory_order_relaxed);
    while (current > 0) {
        // A failed exchange reloads current with the count it found, so the loop tests for zero
        // again before it retries.
        if (count_.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
            return true;
    }
    return false;
}

int ReferenceCounted::removeRef(bool keepAlive) {
    // acq_rel: the thread that disposes must see every write made by the
    // threads that released before it.
    const int remaining = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0 && !keepAlive && !immortal_) finalRelease();
    return remaining;
}

int ReferenceCounted::referenceCount() const { return count_.load(std::memory_order_acquire); }

void ReferenceCounted::finalRelease() { delete this; }

}  // namespace util
}  // namespace vela
