// Stopping a running serialization.
//
// A serializer asks its controller before it writes each member of a
// container; once cancelled, every open container stops at its next member
// and is still closed, so the text written stays balanced (a cancelled list
// of three elements comes out as "[]"). A visit running on the same thread
// may cancel, and so may another thread; the flag is a plain bool, so a
// canceller on another thread is seen at the next member only where the
// platform makes the store visible, which the library does not enforce.
#pragma once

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
    bool cancelled_ = false;
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
