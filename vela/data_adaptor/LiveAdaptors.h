// The number of adaptors alive in the process, for tests that check that
// dropping the last handle of a graph of objects, collections and strings
// releases every adaptor in it.
//
// Every adaptor counts itself in when it is made and out when it is
// destroyed, whatever its store; the count is kept per thread with relaxed
// atomic operations, summed when asked, and is exact once the threads that
// make and drop adaptors have finished. Adaptors that live for the whole process (static classes, the
// stores' own) are part of it, so a test compares the count before and
// after, on one thread. Applications have no use for it.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
namespace test_seam {

VELA_API long long liveAdaptors();

}  // namespace test_seam
}  // namespace data_adaptor
}  // namespace vela
