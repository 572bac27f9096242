// Error objects, the error reporter and the exception that carries errors to
// the application.
//
// A failure is described by a counted Error: the component that detected it,
// a number that is unique within that component, the formatted message, the
// function in which it arose and the stack trace of that point. The reporter
// decides what happens to it; the library always asks it to raise, so every
// error reaches the caller as one exception type, vela::error::Exception.
//
// The static raising helpers of Error describe range, argument and overflow
// failures of the support layer itself; they never return.
#pragma once

#include <exception>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/platform/Export.h"
#include "vela/platform/ReferenceCounted.h"

namespace vela {
namespace component {
class Component;
}
namespace data {
class DataError;
}

namespace error {

struct ErrorSource {
    enum type { Library = 0, Application = 1, System = 2 };
};

struct ErrorSeverity {
    enum type { Information = 0, Error = 1, Fatal = 2 };
};

struct ErrorReportingPolicy {
    // Ignore drops the error, Log writes it to the standard error stream and
    // returns, Raise throws it as an Exception.
    enum type { Ignore = 0, Log = 1, Raise = 2 };
};

// The numbers of the errors raised by Error's own helpers, within the
// component SupportComponent::instance().
struct SupportErrorNumber {
    enum type { OutOfRange = 1, InvalidArgument = 2, Overflow = 3 };
};

class VELA_API Error : public util::ReferenceCounted {
public:
    // Texts are copied; any of them may be null, which is kept as "".
    Error(const component::Component* component, int number, ErrorSource::type source,
          ErrorSeverity::type severity, const char* message, const char* functionContext,
          const char* details, const char* stackTrace, const char* helpContext);
    ~Error() override;

    const component::Component* component() const { return component_; }
    int number() const { return number_; }
    ErrorSource::type source() const { return source_; }
    ErrorSeverity::type severity() const { return severity_; }
    const char* message() const { return message_.c_str(); }
    const char* functionContext() const { return functionContext_.c_str(); }
    const char* details() const { return details_.c_str(); }
    const char* stackTrace() const { return stackTrace_.c_str(); }
    const char* helpContext() const { return helpContext_.c_str(); }

    // Raise a support-layer error through the reporter with policy Raise.
    // `name` names the checked quantity ("value", "scale", ...).
    [[noreturn]] static void outOfRange(long long value, long long min, long long max, const char* name);
    [[noreturn]] static void outOfRange(unsigned long long value, unsigned long long min, unsigned long long max,
                                        const char* name);
    [[noreturn]] static void outOfRange(double value, double min, double max, const char* name);
    // `name` is the argument, `detail` what about it is wrong.
    [[noreturn]] static void invalidArgument(const char* name, const char* detail);
    // `message` says what overflowed; `detail`, when not null, is appended.
    [[noreturn]] static void overflow(const char* message, const char* detail);

private:
    const char* typeName() const override;

    const component::Component* component_;
    int number_;
    ErrorSource::type source_;
    ErrorSeverity::type severity_;
    std::string message_;
    std::string functionContext_;
    std::string details_;
    std::string stackTrace_;
    std::string helpContext_;
};

// The exception through which every reported error reaches the application.
class VELA_API Exception : public std::exception {
public:
    explicit Exception(boost::intrusive_ptr<Error> error);
    ~Exception() override;
    Exception(const Exception&);
    Exception& operator=(const Exception&);

    const char* what() const noexcept override;
    const boost::intrusive_ptr<Error>& error() const { return error_; }

    // Whether this is `error` of the data layer: its number within the data
    // layer's component. Numbers repeat across components (the support
    // layer's range error is number 1, as is
    // DataError::ElementSpecNotAccessLevel), so a number alone does not say
    // which error it is.
    //
    //     catch (const vela::error::Exception& e) {
    //         if (e.is(DataError::NoSuchAttribute)) ...
    //         if (e.is(SupportErrorNumber::OutOfRange)) ...
    //     }
    bool is(const data::DataError& error) const;

    // Whether this is the support layer's error `number` (OutOfRange,
    // InvalidArgument, Overflow: the failures of Error's raising helpers).
    bool is(SupportErrorNumber::type number) const;

private:
    boost::intrusive_ptr<Error> error_;
};

class VELA_API ErrorReporter {
public:
    // Hands `error` on as `policy` says; with Raise it throws an Exception and
    // does not return.
    static void report(boost::intrusive_ptr<Error> error, ErrorReportingPolicy::type policy);
};

}  // namespace error
}  // namespace vela
