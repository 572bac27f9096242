// A captured stack trace of the calling thread, as text.
//
// Errors carry the trace of the point where they were reported and the name of
// the function in which they arose, so that a report read far from the failure
// still says where it came from.
#pragma once

#include <string>

#include "vela/platform/Export.h"

namespace vela {
namespace util {

class VELA_API StackTrace {
public:
    // Captures the calling thread's stack, leaving out `skip` frames above the
    // caller of this function (1 leaves out the function that asks for it).
    static StackTrace getStackTrace(int skip);

    // One line per frame: "#n function at file:line" as far as it is known.
    const char* asString() const { return text_.c_str(); }
    // The name of the innermost recorded function, or "" when unknown.
    const char* findFunctionContext() const { return functionContext_.c_str(); }

private:
    StackTrace(std::string text, std::string functionContext);

    std::string text_;
    std::string functionContext_;
};

}  // namespace util
}  // namespace vela
