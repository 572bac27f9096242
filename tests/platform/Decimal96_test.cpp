// What the reference table (Decimal96Table_test) cannot show: text with white
// space and bounded lengths, the room the text needs, refused operands, and
// the promise that a failing operation leaves its result alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vela/platform/Decimal96.h"

namespace {

using vela::platform::Decimal96;
using vela::platform::DecimalStatus;

std::string textOf(const Decimal96& value) {
    char buffer[vela::platform::DecimalTextCapacity];
    std::size_t length = 0;
    EXPECT_EQ(vela::platform::formatDecimal(value, buffer, length), DecimalStatus::Ok);
    EXPECT_EQ(std::strlen(buffer), length);
    return std::string(buffer, length);
}

// Returns the status unchecked, for tests that expect a refusal; parsed() is for text that must be
// valid.
DecimalStatus parseInto(const std::string& text, Decimal96& value) {
    return vela::platform::parseDecimal(text.data(), text.size(), value);
}

Decimal96 parsed(const std::string& text) {
    Decimal96 value{};
    EXPECT_EQ(parseInto(text, value), DecimalStatus::Ok) << text;
    return value;
}

TEST(Decimal96, StatusMessagesAreThePlatformTexts) {
    EXPECT_STREQ(vela::platform::decimalStatusMessage(DecimalStatus::Overflow), "Out of present range.");
    EXPECT_STREQ(vela::platform::decimalStatusMessage(DecimalStatus::DivisionByZero), "Division by zero.");
    EXPECT_STREQ(vela::platform::decimalStatusMessage(DecimalStatus::NotANumber), "Type mismatch.");
    EXPECT_STREQ(vela::platform::decimalStatusMessage(DecimalStatus::Ok), "");
}

TEST(Decimal96, ParsingTakesSurroundingWhiteSpaceAndASign) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"  12.50", "12.50"}, {"12.50 \t\r\n", "12.50"}, {"\v\f+7", "7"}, {" -0.0 ", "-0.0"}, {"+0", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(parsed(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(Decimal96, ParsingRefusesAnythingElse) {
    // White space is refused between characters, and a point needs a digit on both sides. The
    // eighth text is a full-width digit one, which is several bytes in UTF-8 and does not count as
    // a digit.
    const char* const texts[] = {"", " ", "\t", "1 2", "- 1", "1 .5", "1. 5", "１", "1e3", "0x1A", "1.5.", "12a",
                                 "++1", "1-", "Infinity", "nan", ".", "-.5", "5."};
    for (const char* text : texts) {
        Decimal96 value{};
        EXPECT_EQ(parseInto(text, value), DecimalStatus::NotANumber) << '"' << text << '"';
    }
}

TEST(Decimal96, ParsingReadsOnlyTheGivenLength) {
    const char text[] = "12.345xyz";
    Decimal96 value{};
    // Five characters are "12.34", so the 5 that follows must not be read. Seven take in the x,
    // and none at all counts as no number.
    ASSERT_EQ(vela::platform::parseDecimal(text, 5, value), DecimalStatus::Ok);
    EXPECT_EQ(textOf(value), "12.34");
    EXPECT_EQ(vela::platform::parseDecimal(text, 7, value), DecimalStatus::NotANumber);
    EXPECT_EQ(vela::platform::parseDecimal(text, 0, value), DecimalStatus::NotANumber);
}

TEST(Decimal96, LongTextsRoundOnEveryDigit) {
    // A tie at the 29th digit that is broken only by the last of a thousand more.
    const std::string zeros(1000, '0');
    // An exact tie goes to the even digit, so the 2 stays. In the next check a single 1 after the
    // thousand zeros lifts it above the tie and gives 3, so the parser may not stop looking at
    // digits it has no room for.
    EXPECT_EQ(textOf(parsed("0.0000000000000000000000000002" "5" + zeros)), "0.0000000000000000000000000002");
    EXPECT_EQ(textOf(parsed("0.0000000000000000000000000002" "5" + zeros + "1")),
              "0.0000000000000000000000000003");
    // Leading zeros use up none of the available digits, while the same zeros after a 1 make a
    // well-formed number that is too large: overflow, not a malformed text.
    EXPECT_EQ(textOf(parsed(zeros + "42")), "42");
    Decimal96 value{};
    EXPECT_EQ(parseInto("1" + zeros, value), DecimalStatus::Overflow);
}

// Sign, 29 digits and point make 31 characters, and the terminating zero byte fills the capacity
// of 32.
TEST(Decimal96, TheLongestTextsFitTheirRoom) {
    // One digit short of the room needs the sign, 29 digits and the point.
    EXPECT_EQ(textOf(parsed("-7.9228162514264337593543950335")).size() + 1, vela::platform::DecimalTextCapacity);
    EXPECT_EQ(textOf(parsed("-0.0000000000000000000000000001")), "-0.0000000000000000000000000001");
    EXPECT_EQ(textOf(parsed("-79228162514264337593543950335")), "-79228162514264337593543950335");
}

TEST(Decimal96, ZeroKeepsItsSignAndScale) {
    Decimal96 product{};
    // The scales add up, 1 + 2 = 3, and the minus sign survives although the product is zero. The
    // comparison ignores both and finds it equal to a plain 0.
    ASSERT_EQ(vela::platform::multiplyDecimals(parsed("-1.5"), parsed("0.00"), product), DecimalStatus::Ok);
    EXPECT_EQ(textOf(product), "-0.000");
    int order = 99;
    ASSERT_EQ(vela::platform::compareDecimals(product, parsed("0"), order), DecimalStatus::Ok);
    EXPECT_EQ(order, 0);
}

TEST(Decimal96, OperandsWithAScaleAbove28AreRefused) {
    Decimal96 bad = parsed("1");
    // The scale is set by hand on a value of 1, which would fit the limits of -10 to 10 used
    // below, so only the scale can cause the refusals. The bad operand appears on the left in some
    // calls and on the right in others.
    bad.scale = 29;
    const Decimal96 good = parsed("1");
    Decimal96 result = parsed("5");
    int order = 99;
    double real = 0;
    float single = 0;
    long long signedResult = 0;
    unsigned long long unsignedResult = 0;
    char buffer[vela::platform::DecimalTextCapacity];
    std::size_t length = 0;
    EXPECT_EQ(vela::platform::addDecimals(bad, good, result), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::subtractDecimals(good, bad, result), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::multiplyDecimals(bad, good, result), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::divideDecimals(good, bad, result), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::compareDecimals(bad, good, order), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::decimalToDouble(bad, real), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::decimalToFloat(bad, single), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::decimalToSigned(bad, -10, 10, signedResult), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::decimalToUnsigned(bad, 10, unsignedResult), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::formatDecimal(bad, buffer, length), DecimalStatus::Overflow);
    EXPECT_EQ(textOf(result), "5");
    EXPECT_EQ(order, 99);
}

TEST(Decimal96, FailuresLeaveTheResultAlone) {
    const Decimal96 maximum = parsed("79228162514264337593543950335");
    // Magnitude, scale and sign all differ from those of a plain zero, so a result cleared by any
    // of the five failing calls would show in the last check.
    Decimal96 result = parsed("-3.25");
    EXPECT_EQ(vela::platform::addDecimals(maximum, parsed("1"), result), DecimalStatus::Overflow);
    EXPECT_EQ(vela::platform::multiplyDecimals(maximum, maximum, result), DecimalStatus::Overflow);
    // A zero written with decimals is still a zero divisor.
    EXPECT_EQ(vela::platform::divideDecimals(maximum, parsed("0.000"), result), DecimalStatus::DivisionByZero);
    EXPECT_EQ(parseInto("abc", result), DecimalStatus::NotANumber);
    EXPECT_EQ(vela::platform::decimalFromDouble(1e300, result), DecimalStatus::Overflow);
    EXPECT_EQ(textOf(result), "-3.25");
}

TEST(Decimal96, WrittenTextReadsBackIntoTheSameBits) {
    // The last text is held as 184467440737095516165 with scale 1, which is 10 * 2^64 + 5 and so
    // needs more than 64 bits. Fields are compared one by one because a numeric comparison would
    // miss a lost scale or the sign of a zero.
    const char* const texts[] = {"0", "-0.00", "12.50", "-79228162514264337593543950335",
                                 "7.9228162514264337593543950335", "0.0000000000000000000000000001",
                                 "18446744073709551616.5"};
    for (const char* text : texts) {
        const Decimal96 first = parsed(text);
        const Decimal96 second = parsed(textOf(first));
        EXPECT_EQ(first.low, second.low) << text;
        EXPECT_EQ(first.middle, second.middle) << text;
        EXPECT_EQ(first.high, second.high) << text;
        EXPECT_EQ(first.scale, second.scale) << text;
        EXPECT_EQ(first.negative, second.negative) << text;
    }
}

}  // namespace
