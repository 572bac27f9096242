/*
 * Checks the texts and numbers of raised support errors, the reporting policies, the simple host
 * exception and the text form of ids. Error helpers are run through messageOf, which catches the
 * exception, checks its number and component, and returns its text for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "vela/platform/Error.h"
#include "vela/platform/HostException.h"
#include "vela/platform/KaId.h"
#include "vela/platform/SupportComponent.h"

using vela::error::Error;
using vela::error::Exception;

namespace {

template <typename Raise>
std::string messageOf(Raise raise, int expectedNumber) {
    try {
        raise();
    } catch (const Exception& e) {
        EXPECT_EQ(e.error()->number(), expectedNumber);
        EXPECT_EQ(e.error()->component(), &vela::component::SupportComponent::instance());
        return e.what();
    }
    // Reached only when raise() returns normally. ADD_FAILURE is used because FAIL cannot return
    // from a function with a result.
    ADD_FAILURE() << "nothing raised";
    return {};
}

TEST(SupportErrors, HelpersStateValueBoundsAndName) {
    using N = vela::error::SupportErrorNumber;
    // The literal suffixes matter: they pick signed, unsigned or floating-point arguments, so each
    // number format is tested.
    EXPECT_EQ(messageOf([] { Error::outOfRange(29LL, 0LL, 28LL, "scale"); }, N::OutOfRange),
              "Value 29 of scale is out of the range 0 to 28.");
    EXPECT_EQ(messageOf([] { Error::outOfRange(300ULL, 0ULL, 255ULL, "value"); }, N::OutOfRange),
              "Value 300 of value is out of the range 0 to 255.");
    EXPECT_EQ(messageOf([] { Error::outOfRange(1.5, -1.0, 1.0, "value"); }, N::OutOfRange),
              "Value 1.5 of value is out of the range -1 to 1.");
    EXPECT_EQ(messageOf([] { Error::invalidArgument("storage", "storage"); }, N::InvalidArgument),
              "Invalid argument storage: bad storage.");
    EXPECT_EQ(messageOf([] { Error::overflow("Out of present range.", nullptr); }, N::Overflow),
              "Out of present range.");
}

TEST(SupportErrors, ReporterPoliciesOtherThanRaiseReturn) {
    // The pointer keeps the error alive across both reports, so the same object is first ignored
    // and then raised.
    boost::intrusive_ptr<Error> error(
        new Error(nullptr, 9, vela::error::ErrorSource::Library, vela::error::ErrorSeverity::Error, "quiet",
                  nullptr, nullptr, nullptr, nullptr));
    EXPECT_NO_THROW(vela::error::ErrorReporter::report(error, vela::error::ErrorReportingPolicy::Ignore));
    EXPECT_THROW(vela::error::ErrorReporter::report(error, vela::error::ErrorReportingPolicy::Raise), Exception);
    // Built with null texts, the error still gives an empty string here, not a null pointer.
    EXPECT_STREQ(error->functionContext(), "");
}

TEST(HostException, SimpleExceptionIsCaughtAsStdException) {
    try {
        throw kaSimpleException("not offered");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "not offered");
    }
}

TEST(KaId, TextFormIsHashThenFourDecimalParts) {
    char buffer[kaId::TextCapacity];
    EXPECT_STREQ(kaId().sprint(buffer), "#0-0-0-0");
    EXPECT_TRUE(kaId().isNull());
    // The longest text form: 24 characters plus the terminator.
    EXPECT_EQ(kaId(65535, 65535, 65535, 65535).toString(), "#65535-65535-65535-65535");
    const kaId id(1, 2, 3, 4);
    EXPECT_EQ(kaId::fromValue(id.value()), id);
    // Earlier parts weigh more, so 1 in the third part outranks 9 in the fourth.
    EXPECT_TRUE(kaId(0, 0, 0, 9) < kaId(0, 0, 1, 0));
}

}  // namespace
