/*
 * Pins down what report() raises: the number and formatted text of the exception, the component
 * and trace of its error, and the cut of long texts. These tests go through raised(), which turns
 * the throw into a returned value that can be inspected. The last test reads numbers and texts
 * straight from DataError values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vela/data/DataComponent.h"
#include "vela/data/DataError.h"
#include "vela/platform/Error.h"

using vela::data::DataComponent;
using vela::data::DataError;
using vela::data::report;

namespace {

// Runs report() with the given arguments and hands back what it raised.
template <typename... Args>
vela::error::Exception raised(DataError error, Args... args) {
    try {
        report(error, args...);
    } catch (const vela::error::Exception& e) {
        return e;
    }
    // Getting here means nothing was thrown; the failure is recorded and an exception without an
    // error is returned to satisfy the return type.
    ADD_FAILURE() << "report returned";
    return vela::error::Exception(nullptr);
}

TEST(Report, FormatsTheMessageWithItsArguments) {
    struct Case {
        vela::error::Exception exception;
        int number;
        const char* text;
    };
    // The exceptions are raised while this table is built, so the loop only compares. The smallest
    // 32-bit int is written as a subtraction because 2147483648 does not fit an int; its sign and
    // ten digits must reach the message.
    const Case cases[] = {
        {raised(DataError::NullValue), 28, "NULL value."},
        {raised(DataError::OutOfRange, 5, 0, 3), 31, "Index 5 is out of the range 0 to 3."},
        {raised(DataError::NullAdaptor, "List"), 29, "NULL List component."},
        {raised(DataError::InvalidArgument, "Null argument", "alias"), 36, "Null argument: alias."},
        {raised(DataError::DuplicateProviderSchemaNumber, 7), 20, "A schema providerwith schema number 7 already exists."},
        {raised(DataError::ListCapactityExceeded, -2147483647 - 1), 30,
         "Appending would exceed the list's capacity of -2147483648"},
        {raised(DataError::DuplicateClassName, "a.B"), 13, "A class with name \"a.B\" already exists."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.exception.error()->number(), c.number);
        EXPECT_STREQ(c.exception.what(), c.text);
    }
}

TEST(Report, ErrorNamesTheDataComponentAndCarriesATrace) {
    const vela::error::Exception e = raised(DataError::NullClass);
    const vela::error::Error& error = *e.error();
    EXPECT_EQ(error.component(), &DataComponent::instance());
    EXPECT_STREQ(error.component()->name(), "Data");
    EXPECT_STREQ(error.component()->code(), "DATA");
    EXPECT_EQ(error.source(), 0);
    EXPECT_EQ(error.severity(), 1);
    EXPECT_STRNE(error.stackTrace(), "");
}

TEST(Report, CutsLongTextsAt999Characters) {
    const std::string longName(5000, 'x');
    const vela::error::Exception e = raised(DataError::NoSuchClass, longName.c_str());
    // The words before the name take 19 characters, so 980 of the 5000 x's remain and the cut
    // falls inside the name.
    EXPECT_EQ(std::strlen(e.what()), 999u);
    EXPECT_EQ(std::string(e.what()).substr(0, 20), "A class with name \"x");
}

TEST(DataError, TableHasFiftyEightNumberedErrors) {
    const DataError first = DataError::ElementSpecNotAccessLevel;
    const DataError last = DataError::SpecificationSerializationNotSupported;
    EXPECT_EQ(first.number(), 1);
    EXPECT_EQ(last.number(), 58);
    EXPECT_STREQ(last.message(), "Serialization of data specifications for the '%s' logical type is not supported.");
    EXPECT_STREQ(DataError::AttributeSpecificationNotAccessLevel.message(),
                 "Variable specifcation for attribute must be access level.");
    // Assignment must replace the number too: the copy goes from 28 to 56.
    DataError copy = DataError::NullValue;
    copy = DataError::InvalidId;
    EXPECT_EQ(copy.number(), 56);
    EXPECT_EQ(copy, DataError::InvalidId);
}

}  // namespace
