// Stopping a running serialization.
//
// A serializer asks its controller before it writes each member of a
// container; once cancelled, every open container stops at its next member
// and is still closed, so the text written stays balanced (a cancelled list
// of three elements comes out as "[]"). A visit running on the same thread
// may cancel, and so may another thread while the serialization runs: the
// flag is atomic, so the serializer sees a cancel from another thread at its
// next member, and neither thread reads a torn or stale flag. Everything
// else about a serialization belongs to the thread that runs it.
#pragma once

#include <atomic>

#include "vela/platform/Export.h"

namespace vela {
namespace data {
namespace serialization {

class VELA_API SerializationController {
public:
    SerializationController() = default;
    // Not virtual: a controller is the caller's own object, lent by pointer
    // for the length of one run and never deleted through this class.
    ~SerializationController() = default;

    virtual bool isCancelled() const;
    virtual void cancel();
    // Clears the flag, so the controller can serve another run.
    virtual void reset();

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
