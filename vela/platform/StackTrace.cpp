/*
 * Walks the calling thread's stack with Boost.Stacktrace and renders it as numbered lines of text,
 * keeping the innermost frame's name separately as the function context.
 */
#include "vela/platform/StackTrace.h"

#include <sstream>
#include <utility>

#include <boost/stacktrace.hpp>

namespace vela {
namespace util {

StackTrace::StackTrace(std::string text, std::string functionContext)
    : text_(std::move(text)), functionContext_(std::move(functionContext)) {}

StackTrace StackTrace::getStackTrace(int skip) {
    // One frame for this function itself.
    const boost::stacktrace::stacktrace trace(static_cast<std::size_t>(skip < 0 ? 1 : skip + 1),
                                              static_cast<std::size_t>(-1));
    std::ostringstream text;
    std::string context;
    std::size_t index = 0;
    for (const boost::stacktrace::frame& frame : trace) {
        const std::string name = frame.name();
        if (index == 0) context = name;
        text << '#' << index++ << ' ' << (name.empty() ? "??" : name);
        const std::string file = frame.source_file();
        if (!file.empty()) text << " at " << file << ':' << frame.source_line();
        text << '\n';
    }
    return StackTrace(text.str(), context);
}

}  // namespace util
}  // namespace vela
