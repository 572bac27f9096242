/*
 * Builds counted Error objects and carries them to the caller as exceptions. The raising helpers
 * format a message and pass it to raiseSupportError, which adds the support component and a stack
 * trace, then hands the new Error to ErrorReporter::report with policy Raise. The thrown Exception
 * shares ownership of the Error, so the texts stay readable after the failing frame is gone.
 */
#include "vela/platform/Error.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <utility>

#include "vela/platform/StackTrace.h"
#include "vela/platform/SupportComponent.h"

namespace vela {
namespace error {

namespace {

// Building a std::string from a null pointer, or printing one with %s, is undefined, so null
// becomes "" first.
const char* orEmpty(const char* text) { return text ? text : ""; }

[[noreturn]] void raiseSupportError(SupportErrorNumber::type number, const char* message) {
    const util::StackTrace trace = util::StackTrace::getStackTrace(2);
    // The trace's texts need to last only through this constructor call, because Error copies
    // them. The final true makes the pointer add its own reference.
    boost::intrusive_ptr<Error> error(new Error(&component::SupportComponent::instance(), number,
                                                ErrorSource::Library, ErrorSeverity::Error, message,
                                                trace.findFunctionContext(), nullptr, trace.asString(),
                                                nullptr),
                                      true);
    ErrorReporter::report(std::move(error), ErrorReportingPolicy::Raise);
    throw Exception(nullptr);  // not reached: Raise always throws
}

}  // namespace

// The component is kept as a bare pointer, unlike the texts, so it must outlive the Error.
Error::Error(const component::Component* component, int number, ErrorSource::type source,
             ErrorSeverity::type severity, const char* message, const char* functionContext,
             const char* details, const char* stackTrace, const char* helpContext)
    : ReferenceCounted(false),
      component_(component),
      number_(number),
      source_(source),
      severity_(severity),
      message_(orEmpty(message)),
      functionContext_(orEmpty(functionContext)),
      details_(orEmpty(details)),
      stackTrace_(orEmpty(stackTrace)),
      helpContext_(orEmpty(helpContext)) {}

Error::~Error() = default;

const char* Error::typeName() const { return "vela::error::Error"; }

void Error::outOfRange(long long value, long long min, long long max, const char* name) {
    // snprintf cuts a longer text at 255 characters and still terminates it. Error copies the
    // buffer before the throw unwinds this frame.
    char text[256];
    std::snprintf(text, sizeof text, "Value %lld of %s is out of the range %lld to %lld.", value, orEmpty(name), min,
                  max);
    raiseSupportError(SupportErrorNumber::OutOfRange, text);
}

void Error::outOfRange(unsigned long long value, unsigned long long min, unsigned long long max, const char* name) {
    char text[256];
    std::snprintf(text, sizeof text, "Value %llu of %s is out of the range %llu to %llu.", value, orEmpty(name), min,
                  max);
    raiseSupportError(SupportErrorNumber::OutOfRange, text);
}

void Error::outOfRange(double value, double min, double max, const char* name) {
    char text[256];
    // Seventeen significant digits tell any two finite doubles apart, so a value just past a limit
    // does not print like the limit itself.
    std::snprintf(text, sizeof text, "Value %.17g of %s is out of the range %.17g to %.17g.", value, orEmpty(name),
                  min, max);
    raiseSupportError(SupportErrorNumber::OutOfRange, text);
}

void Error::invalidArgument(const char* name, const char* detail) {
    char text[256];
    std::snprintf(text, sizeof text, "Invalid argument %s: bad %s.", orEmpty(name), orEmpty(detail));
    raiseSupportError(SupportErrorNumber::InvalidArgument, text);
}

void Error::overflow(const char* message, const char* detail) {
    std::string text = orEmpty(message);
    // An empty detail is treated like null, so the message does not end in a bare colon.
    if (detail && *detail) text.append(": ").append(detail);
    raiseSupportError(SupportErrorNumber::Overflow, text.c_str());
}

Exception::Exception(boost::intrusive_ptr<Error> error) : error_(std::move(error)) {}
Exception::~Exception() = default;
Exception::Exception(const Exception&) = default;
Exception& Exception::operator=(const Exception&) = default;

// The text belongs to the Error, so the pointer is good only while this exception or another
// holder keeps that Error alive.
const char* Exception::what() const noexcept { return error_ ? error_->message() : "Unknown error."; }

bool Exception::is(SupportErrorNumber::type number) const {
    // Components are compared by address, and an exception without an Error matches no number.
    return error_ && error_->component() == &component::SupportComponent::instance() && error_->number() == number;
}

void ErrorReporter::report(boost::intrusive_ptr<Error> error, ErrorReportingPolicy::type policy) {
    // A null error is dropped under every policy, Raise included, so a caller relying on the throw
    // must pass a real one.
    if (!error) return;
    switch (policy) {
    case ErrorReportingPolicy::Raise:
        throw Exception(std::move(error));
    case ErrorReportingPolicy::Log:
        std::cerr << (error->component() ? error->component()->code() : "?") << ' ' << error->number() << ": "
                  << error->message() << '\n';
        return;
    case ErrorReportingPolicy::Ignore:
        return;
    }
    // An unknown policy must not make a failure look like success.
    throw Exception(std::move(error));
}

}  // namespace error
}  // namespace vela
