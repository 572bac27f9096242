#include "vela/platform/ProcessInit.h"

#include <mutex>

namespace {
std::once_flag initialised;
}

void kapiProcessInit() {
    // The host types here need no set-up of their own: the calendar is
    // computed and the time zone is read from the C library at each use.
    std::call_once(initialised, [] {});
}
