#include <cstdarg>
#include <cstdio>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataComponent.h"
#include "vela/data/DataError.h"
#include "vela/platform/Error.h"
#include "vela/platform/StackTrace.h"

namespace vela {
namespace data {

namespace {

// Formatted messages hold at most this many characters.
constexpr std::size_t MaximumMessageLength = 999;

// The messages were written where `long` is 32 bits, so "%ld" stands for a
// 32-bit number and callers pass int. Here `long` is 64 bits; reading an int
// as %ld would be undefined, so the length modifier is dropped.
std::string withIntConversions(const char* format) {
    std::string result;
    for (const char* p = format; *p; ++p) {
        result.push_back(*p);
        if (*p != '%') continue;
        if (p[1] == '%') {
            result.push_back(*++p);
            continue;
        }
        while (p[1] && std::string("-+ #0123456789.").find(p[1]) != std::string::npos) result.push_back(*++p);
        if (p[1] == 'l' && (p[2] == 'd' || p[2] == 'i')) ++p;
    }
    return result;
}

}  // namespace

const DataComponent& DataComponent::instance() {
    static const DataComponent component;
    return component;
}

void report(DataError error, ...) {
    const std::string format = withIntConversions(error.message());
    char text[MaximumMessageLength + 1];
    va_list arguments;
    va_start(arguments, error);
    std::vsnprintf(text, sizeof text, format.c_str(), arguments);
    va_end(arguments);

    const util::StackTrace trace = util::StackTrace::getStackTrace(1);
    boost::intrusive_ptr<vela::error::Error> reported(
        new vela::error::Error(&DataComponent::instance(), error.number(), vela::error::ErrorSource::Library,
                               vela::error::ErrorSeverity::Error, text, trace.findFunctionContext(), nullptr,
                               trace.asString(), nullptr),
        true);
    vela::error::ErrorReporter::report(reported, vela::error::ErrorReportingPolicy::Raise);
    // Raise always throws; should a reporter ever return, the failure must
    // still not look like success to the caller.
    throw vela::error::Exception(reported);
}

}  // namespace data
}  // namespace vela
