/*
 * Pins down the behaviour of a nullable 96-bit decimal: its stored bytes, limits, construction,
 * ordering, arithmetic, conversions, parsing and text. Most checks turn a value into text, which
 * shows sign, digits and scale at once, or read its three 32-bit words directly. Failing
 * operations run inside a lambda, and the exception is reduced to a message, a number and the
 * component that raised it. That component matters, because null operands are reported by the data
 * component while range, division and syntax failures come from the support component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "vela/data/DataComponent.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/platform/Decimal96.h"
#include "vela/platform/Error.h"
#include "vela/platform/SupportComponent.h"

namespace {

using vela::data::DotNetDecimal;
using vela::error::Exception;
using vela::error::SupportErrorNumber;

std::string textOf(const DotNetDecimal& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

// The message is copied into a string because the text behind what() need not outlive the
// exception. The component is kept as a pointer, since the tests identify it by address.
struct Raised {
    std::string message;
    int number;
    const vela::component::Component* component;
};

// Runs the operation and returns what it raised. Another exception type passes through to the test
// framework. If nothing is raised, ADD_FAILURE records the failure without leaving the function,
// which FAIL could not do here because it returns no value; the blank result then fails the
// caller's comparisons too.
template <typename Operation>
Raised raisedBy(Operation operation) {
    try {
        operation();
    } catch (const Exception& e) {
        return Raised{e.what(), e.error()->number(), e.error()->component()};
    }
    ADD_FAILURE() << "nothing raised";
    return Raised{"", 0, nullptr};
}

void expectNullValue(const Raised& raised) {
    EXPECT_EQ(raised.message, "NULL value.");
    EXPECT_EQ(raised.number, 28);
    EXPECT_EQ(raised.component, &vela::data::DataComponent::instance());
}

// Range, division and syntax failures share the Overflow number, so the message is what tells them
// apart.
void expectPlatformFailure(const Raised& raised, const char* message) {
    EXPECT_EQ(raised.message, message);
    EXPECT_EQ(raised.number, SupportErrorNumber::Overflow);
    EXPECT_EQ(raised.component, &vela::component::SupportComponent::instance());
}

// Wrapping the array in a struct lets it be returned by value.
struct Bytes {
    unsigned char byte[16];
};

// Copying the object representation with memcpy is well defined because the type is trivially
// copyable, which the layout test asserts together with the size of 16.
Bytes bytesOf(const DotNetDecimal& value) {
    Bytes bytes;
    std::memcpy(bytes.byte, &value, sizeof bytes.byte);
    return bytes;
}

// Reads the word through memcpy, in the byte order of the host, so neither alignment nor aliasing
// rules are broken.
std::uint32_t wordAt(const Bytes& bytes, int offset) {
    std::uint32_t word;
    std::memcpy(&word, bytes.byte + offset, sizeof word);
    return word;
}

TEST(DotNetDecimal, StorageLayoutIsReservedScaleSignHighLowMiddle) {
    static_assert(sizeof(DotNetDecimal) == 16, "stored as 16 bytes");
    static_assert(std::is_trivially_copyable<DotNetDecimal>::value, "copied as raw bytes");
    static_assert(std::is_standard_layout<DotNetDecimal>::value, "fields in declaration order");
    // The three words have different patterns so that a swap would show. The constructor takes
    // low, middle, high, but storage holds high at offset 4, low at 8 and middle at 12.
    const Bytes bytes = bytesOf(DotNetDecimal(0x11111111u, 0x22222222u, 0x33333333u, true, 5));
    EXPECT_EQ(bytes.byte[0] | (bytes.byte[1] << 8), 0);  // reserved word: present
    EXPECT_EQ(bytes.byte[2], 5);
    // The sign is the top bit of its byte; the other seven bits stay zero.
    EXPECT_EQ(bytes.byte[3], 0x80);
    EXPECT_EQ(wordAt(bytes, 4), 0x33333333u);
    EXPECT_EQ(wordAt(bytes, 8), 0x11111111u);
    EXPECT_EQ(wordAt(bytes, 12), 0x22222222u);

    const Bytes null = bytesOf(DotNetDecimal::Null);
    // The reserved word is the null marker: 1 for null, 0 for a present value. The bytes after it
    // are zero in Null.
    EXPECT_EQ(null.byte[0] | (null.byte[1] << 8), 1);
    for (int i = 2; i < 16; ++i) EXPECT_EQ(null.byte[i], 0) << i;

    // Bits copied back from storage are the same value.
    DotNetDecimal copy;
    std::memcpy(&copy, bytes.byte, sizeof bytes.byte);
    EXPECT_EQ(textOf(copy), "-158456325016230845801751.55473");
}

TEST(DotNetDecimal, StoredBitsWithAScaleAbove28AreOutOfRange) {
    Bytes bytes = bytesOf(DotNetDecimal::One);
    // Byte 2 is the scale. Writing it directly goes around the check in the constructors, so the
    // operations themselves have to notice the bad value.
    bytes.byte[2] = 29;
    DotNetDecimal corrupt;
    std::memcpy(&corrupt, bytes.byte, sizeof bytes.byte);
    expectPlatformFailure(raisedBy([&] { (void)(corrupt + DotNetDecimal::One); }), "Out of present range.");
    // The bad operand is the divisor here, so the right-hand side has to be checked as well as the
    // left.
    expectPlatformFailure(raisedBy([&] { (void)(DotNetDecimal::One / corrupt); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)(corrupt == DotNetDecimal::One); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)corrupt.toInt32(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)textOf(corrupt); }), "Out of present range.");
}

TEST(DotNetDecimal, ConstantsHoldTheirValues) {
    EXPECT_TRUE(DotNetDecimal().isNull());
    EXPECT_TRUE(DotNetDecimal::Null.isNull());
    EXPECT_FALSE(DotNetDecimal::Zero.isNull());
    EXPECT_EQ(textOf(DotNetDecimal::Zero), "0");
    EXPECT_EQ(textOf(DotNetDecimal::One), "1");
    EXPECT_EQ(DotNetDecimal::One.low32(), 1u);
    EXPECT_EQ(textOf(DotNetDecimal::MaxValue), "79228162514264337593543950335");
    EXPECT_EQ(textOf(DotNetDecimal::MinValue), "-79228162514264337593543950335");
}

// The limits are plus and minus 2^96 - 1, with the three words full and a scale of 0. There are no
// fraction digits to round away, so a step of one past either end must fail.
TEST(DotNetDecimal, MaxValueIsTheLargestAndMinValueTheSmallest) {
    EXPECT_GT(DotNetDecimal::MaxValue, DotNetDecimal::MinValue);
    EXPECT_EQ(DotNetDecimal::MaxValue.high32(), 0xFFFFFFFFu);
    EXPECT_EQ(DotNetDecimal::MaxValue.mid32(), 0xFFFFFFFFu);
    EXPECT_EQ(DotNetDecimal::MaxValue.low32(), 0xFFFFFFFFu);
    EXPECT_FALSE(DotNetDecimal::MaxValue.isNegative());
    EXPECT_TRUE(DotNetDecimal::MinValue.isNegative());
    expectPlatformFailure(raisedBy([] { (void)(DotNetDecimal::MaxValue + DotNetDecimal::One); }),
                          "Out of present range.");
    expectPlatformFailure(raisedBy([] { (void)(DotNetDecimal::MinValue - DotNetDecimal::One); }),
                          "Out of present range.");
    EXPECT_EQ(DotNetDecimal::MaxValue + DotNetDecimal::MinValue, DotNetDecimal::Zero);
}

TEST(DotNetDecimal, PartsConstructorsStoreThePartsAsTheyStand) {
    // In the flags word bit 31 is the sign and bits 16 to 23 are the scale, so 0x80030000 means
    // negative with scale 3.
    const DotNetDecimal fromFlags(7u, 8u, 9u, 0x80030000u);
    EXPECT_FALSE(fromFlags.isNull());
    EXPECT_EQ(fromFlags.low32(), 7u);
    EXPECT_EQ(fromFlags.mid32(), 8u);
    EXPECT_EQ(fromFlags.high32(), 9u);
    EXPECT_EQ(fromFlags.scale(), 3);
    EXPECT_TRUE(fromFlags.isNegative());

    const DotNetDecimal fromSign(1234u, 0u, 0u, false, 2);
    EXPECT_EQ(textOf(fromSign), "12.34");
    EXPECT_FALSE(fromSign.isNegative());
    // A zero keeps its sign and scale too: the 28 written places come from the scale, not from the
    // digits.
    EXPECT_EQ(textOf(DotNetDecimal(0u, 0u, 0u, true, 28)), "-0.0000000000000000000000000000");
}

TEST(DotNetDecimal, AScaleAbove28IsOutOfRange) {
    // The scale is refused at construction in both forms; 29u << 16 places 29 in the scale bits of
    // the flags. This error has its own number, OutOfRange, unlike the failures of arithmetic.
    for (const Raised& raised : {raisedBy([] { DotNetDecimal(1, 0, 0, false, 29); }),
                                 raisedBy([] { DotNetDecimal(1u, 0u, 0u, 29u << 16); })}) {
        EXPECT_EQ(raised.message, "Value 29 of scale is out of the range 0 to 28.");
        EXPECT_EQ(raised.number, SupportErrorNumber::OutOfRange);
    }
}

TEST(DotNetDecimal, IntegersKeepTheirFullMagnitude) {
    // The expected words are magnitudes, so -5 is low 5 with the sign set. The smallest long long
    // has the magnitude 2^63, which is bit 31 of the middle word, hence low 0 and mid 0x80000000.
    // The rows for long and unsigned long rely on long being 64 bits wide.
    const struct {
        DotNetDecimal value;
        unsigned low, mid;
        bool negative;
    } cases[] = {
        {DotNetDecimal(-5), 5, 0, true},
        {DotNetDecimal(-2147483647 - 1), 2147483648u, 0, true},
        {DotNetDecimal(static_cast<signed char>(-128)), 128, 0, true},
        {DotNetDecimal(static_cast<short>(-32768)), 32768, 0, true},
        {DotNetDecimal(std::numeric_limits<long long>::min()), 0, 0x80000000u, true},
        {DotNetDecimal(std::numeric_limits<long>::min()), 0, 0x80000000u, true},
        {DotNetDecimal(std::numeric_limits<unsigned long long>::max()), 0xFFFFFFFFu, 0xFFFFFFFFu, false},
        {DotNetDecimal(std::numeric_limits<unsigned long>::max()), 0xFFFFFFFFu, 0xFFFFFFFFu, false},
        {DotNetDecimal(static_cast<unsigned char>(255)), 255, 0, false},
        {DotNetDecimal(static_cast<unsigned short>(65535)), 65535, 0, false},
        {DotNetDecimal(4294967295u), 0xFFFFFFFFu, 0, false},
        {DotNetDecimal(0), 0, 0, false},
    };
    for (const auto& c : cases) {
        // Names the value in a failure message, since the rows share the same checks.
        SCOPED_TRACE(textOf(c.value));
        EXPECT_FALSE(c.value.isNull());
        EXPECT_EQ(c.value.low32(), c.low);
        EXPECT_EQ(c.value.mid32(), c.mid);
        EXPECT_EQ(c.value.high32(), 0u);
        EXPECT_EQ(c.value.scale(), 0);
        EXPECT_EQ(c.value.isNegative(), c.negative);
    }
}

// A double is rounded to 15 significant digits and a float to 7, so 2.0 / 3.0 ends in 667 after 15
// digits and 1.0f / 3.0f gives seven threes. This rounding also hides the binary error of 0.1.
TEST(DotNetDecimal, BinaryValuesRoundToTheirSignificantDigits) {
    EXPECT_EQ(textOf(DotNetDecimal(0.1)), "0.1");
    EXPECT_EQ(textOf(DotNetDecimal(2.0 / 3.0)), "0.666666666666667");
    EXPECT_EQ(textOf(DotNetDecimal(0.1f)), "0.1");
    EXPECT_EQ(textOf(DotNetDecimal(1.0f / 3.0f)), "0.3333333");
    EXPECT_EQ(textOf(DotNetDecimal(-1e20)), "-100000000000000000000");
    // A negative zero loses its sign when it comes from a double, whereas the parsed text -0 keeps
    // it.
    EXPECT_EQ(textOf(DotNetDecimal(-0.0)), "0");
    // 1e29 is finite but above the limit of about 7.9e28, so it fails in the same way as the
    // infinities and NaN.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e29}) {
        // The braces are needed: DotNetDecimal(bad); would declare a new null decimal called bad,
        // and nothing would be raised.
        expectPlatformFailure(raisedBy([bad] { DotNetDecimal{bad}; }), "Out of present range.");
    }
    expectPlatformFailure(raisedBy([] { DotNetDecimal{std::numeric_limits<float>::infinity()}; }),
                          "Out of present range.");
}

// Comparison accepts null where arithmetic raises. Null sorts below even MinValue and equals
// another null, which gives a total order usable for sorting.
TEST(DotNetDecimal, NullOrdersFirstAndEqualsOnlyNull) {
    const DotNetDecimal null = DotNetDecimal::Null;
    EXPECT_TRUE(null == DotNetDecimal::Null);
    EXPECT_TRUE(null <= DotNetDecimal::Null);
    EXPECT_TRUE(null >= DotNetDecimal::Null);
    EXPECT_FALSE(null < DotNetDecimal::Null);
    EXPECT_TRUE(null < DotNetDecimal::Zero);
    EXPECT_TRUE(null < DotNetDecimal::MinValue);
    EXPECT_TRUE(DotNetDecimal::MinValue > null);
    EXPECT_TRUE(null != DotNetDecimal::Zero);
    EXPECT_EQ(null.compareTo(DotNetDecimal::Null), 0);
    EXPECT_EQ(null.compareTo(DotNetDecimal::Zero), -1);
    EXPECT_EQ(DotNetDecimal::Zero.compareTo(null), 1);
}

TEST(DotNetDecimal, ComparisonIsByValueWhateverTheScale) {
    const DotNetDecimal oneTenths = DotNetDecimal::parse("1.0");
    const DotNetDecimal oneHundredths = DotNetDecimal::parse("1.00");
    // These are stored as 10 with scale 1 and 100 with scale 2, so comparing the raw parts would
    // call them different.
    EXPECT_TRUE(oneTenths == oneHundredths);
    EXPECT_EQ(oneTenths.compareTo(oneHundredths), 0);
    EXPECT_TRUE(DotNetDecimal::parse("-0") == DotNetDecimal::Zero);
    EXPECT_TRUE(DotNetDecimal::parse("-2.5") < DotNetDecimal::parse("-2.49"));
    EXPECT_TRUE(DotNetDecimal::parse("0.0000000000000000000000000001") > DotNetDecimal::Zero);
    // As text, 2 would sort after 10; the order has to be numeric.
    EXPECT_EQ(DotNetDecimal::parse("2").compareTo(DotNetDecimal::parse("10")), -1);
}

TEST(DotNetDecimal, ArithmeticFollowsTheDecimalRules) {
    // A sum takes the larger scale of its operands: 12.50 has two places and 0.5 has one, so the
    // result is 13.00 and not 13.
    EXPECT_EQ(textOf(DotNetDecimal::parse("12.50") + DotNetDecimal::parse("0.5")), "13.00");
    EXPECT_EQ(textOf(DotNetDecimal(1) - DotNetDecimal::parse("0.0000000000000000000000000001")),
              "0.9999999999999999999999999999");
    // The scales of a product add up: 15 times 20 is 300 with scale 1 + 1, which is written 3.00.
    EXPECT_EQ(textOf(DotNetDecimal::parse("1.5") * DotNetDecimal::parse("-2.0")), "-3.00");
    EXPECT_EQ(textOf(DotNetDecimal(1) / DotNetDecimal(3)), "0.3333333333333333333333333333");
    // An exact quotient carries no trailing zeros, while an endless one such as 1 / 3 is cut to 28
    // places.
    EXPECT_EQ(textOf(DotNetDecimal(10) / DotNetDecimal(4)), "2.5");
    const DotNetDecimal sum = DotNetDecimal(2) + DotNetDecimal(3);
    // A result must have its null marker cleared, or a correct sum would count as null.
    EXPECT_FALSE(sum.isNull());
}

TEST(DotNetDecimal, ArithmeticFailuresRaiseThePlatformMessages) {
    expectPlatformFailure(raisedBy([] { (void)(DotNetDecimal(1) / DotNetDecimal::Zero); }), "Division by zero.");
    // Zero divided by zero reports the same error as any other division by zero, whatever the
    // scale of the divisor.
    expectPlatformFailure(raisedBy([] { (void)(DotNetDecimal::Zero / DotNetDecimal::parse("0.00")); }),
                          "Division by zero.");
    expectPlatformFailure(raisedBy([] { (void)(DotNetDecimal::MaxValue * DotNetDecimal(2)); }),
                          "Out of present range.");
    // Dividing by 0.5 doubles the value, so a division can leave the range as well.
    expectPlatformFailure(raisedBy([] { (void)(DotNetDecimal::MaxValue / DotNetDecimal::parse("0.5")); }),
                          "Out of present range.");
}

TEST(DotNetDecimal, NullOperandsReportNullValue) {
    const DotNetDecimal null;
    expectNullValue(raisedBy([&] { (void)(null + DotNetDecimal::One); }));
    expectNullValue(raisedBy([&] { (void)(DotNetDecimal::One + null); }));
    expectNullValue(raisedBy([&] { (void)(null - DotNetDecimal::One); }));
    expectNullValue(raisedBy([&] { (void)(DotNetDecimal::One * null); }));
    // Null is checked before the divisor, so this reports the null value and not a division by
    // zero.
    expectNullValue(raisedBy([&] { (void)(null / DotNetDecimal::Zero); }));
    expectNullValue(raisedBy([&] { (void)null.toInt8(); }));
    expectNullValue(raisedBy([&] { (void)null.toUInt8(); }));
    expectNullValue(raisedBy([&] { (void)null.toInt16(); }));
    expectNullValue(raisedBy([&] { (void)null.toUInt16(); }));
    expectNullValue(raisedBy([&] { (void)null.toInt32(); }));
    expectNullValue(raisedBy([&] { (void)null.toUInt32(); }));
    expectNullValue(raisedBy([&] { (void)null.toInt64(); }));
    expectNullValue(raisedBy([&] { (void)null.toUInt64(); }));
    expectNullValue(raisedBy([&] { (void)null.toFloat32(); }));
    expectNullValue(raisedBy([&] { (void)null.toFloat64(); }));
}

// The range is checked after rounding, and a half goes to the even neighbour. So -128.5 becomes
// -128 and fits a signed byte, and 254.5 becomes 254.
TEST(DotNetDecimal, ConversionsRoundHalfToEvenWithinTheirRange) {
    EXPECT_EQ(DotNetDecimal::parse("-128.5").toInt8(), -128);
    EXPECT_EQ(DotNetDecimal::parse("254.5").toUInt8(), 254);
    EXPECT_EQ(DotNetDecimal::parse("-32768.4").toInt16(), -32768);
    EXPECT_EQ(DotNetDecimal::parse("65534.5").toUInt16(), 65534);
    EXPECT_EQ(DotNetDecimal::parse("-2147483648.5").toInt32(), std::numeric_limits<int>::min());
    EXPECT_EQ(DotNetDecimal::parse("4294967294.5").toUInt32(), 4294967294u);
    EXPECT_EQ(DotNetDecimal(std::numeric_limits<long long>::min()).toInt64(), std::numeric_limits<long long>::min());
    EXPECT_EQ(DotNetDecimal::parse("18446744073709551614.5").toUInt64(), 18446744073709551614ull);
    // A negative value can fit an unsigned type when it rounds to zero.
    EXPECT_EQ(DotNetDecimal::parse("-0.4").toUInt8(), 0);
    EXPECT_EQ(DotNetDecimal::parse("0.1").toFloat64(), 0.1);
    EXPECT_EQ(DotNetDecimal::parse("0.1").toFloat32(), 0.1f);
    // The sign of a zero survives the way to a double, so the bit is tested directly; == would not
    // tell -0.0 from 0.0.
    EXPECT_TRUE(std::signbit(DotNetDecimal::parse("-0").toFloat64()));

    // The values round to just past their limits, except MaxValue, which is far above. For
    // example, 127.5 goes to the even 128, one more than a signed byte holds, and -0.6 goes to -1.
    // The position of a value decides which conversion it is used with below.
    const DotNetDecimal outside[] = {DotNetDecimal::parse("127.5"), DotNetDecimal::parse("-0.6"),
                                     DotNetDecimal::parse("-32768.6"), DotNetDecimal::parse("65535.5"),
                                     DotNetDecimal::parse("2147483647.5"), DotNetDecimal::parse("4294967295.5"),
                                     DotNetDecimal::parse("9223372036854775807.5"), DotNetDecimal::MaxValue};
    expectPlatformFailure(raisedBy([&] { (void)outside[0].toInt8(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)outside[1].toUInt8(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)outside[2].toInt16(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)outside[3].toUInt16(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)outside[4].toInt32(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)outside[5].toUInt32(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)outside[6].toInt64(); }), "Out of present range.");
    expectPlatformFailure(raisedBy([&] { (void)outside[7].toUInt64(); }), "Out of present range.");
}

TEST(DotNetDecimal, TryParseAnswersNullForNoText) {
    // Starting from One shows that the call really writes null instead of leaving the result
    // alone.
    DotNetDecimal result = DotNetDecimal::One;
    EXPECT_TRUE(DotNetDecimal::tryParse(nullptr, result));
    EXPECT_TRUE(result.isNull());
    result = DotNetDecimal::One;
    EXPECT_TRUE(DotNetDecimal::tryParse("", result));
    EXPECT_TRUE(result.isNull());
}

TEST(DotNetDecimal, TryParseKeepsTheWrittenScale) {
    DotNetDecimal result;
    // Surrounding white space and a plus sign are skipped, and the final zero counts: the value is
    // stored as 1250 with scale 2.
    ASSERT_TRUE(DotNetDecimal::tryParse(" +12.50\t", result));
    EXPECT_FALSE(result.isNull());
    EXPECT_EQ(result.scale(), 2);
    EXPECT_EQ(result.low32(), 1250u);
    EXPECT_EQ(textOf(result), "12.50");
}

TEST(DotNetDecimal, TryParseFailuresGiveNullAndFalse) {
    // White space alone, exponents, a decimal comma, a number one past MaxValue and bytes outside
    // ASCII are refused. The last literal is split because a hex escape takes in as many hex
    // digits as follow, so the 1 would become part of it.
    const char* const texts[] = {"abc", " ", "1e5", "1,5", "79228162514264337593543950336", "1\xC3\xA9",
                                 "\xE2\x88\x92" "1"};
    for (const char* text : texts) {
        DotNetDecimal result = DotNetDecimal::One;
        EXPECT_FALSE(DotNetDecimal::tryParse(text, result)) << text;
        // A failure also leaves null, as a missing text does, so callers have to look at the
        // returned flag to tell the two apart.
        EXPECT_TRUE(result.isNull()) << text;
    }
}

TEST(DotNetDecimal, ParseGivesAPresentValueOrRaises) {
    EXPECT_TRUE(DotNetDecimal::parse(nullptr).isNull());
    EXPECT_TRUE(DotNetDecimal::parse("").isNull());
    const DotNetDecimal parsed = DotNetDecimal::parse("12.50");
    EXPECT_FALSE(parsed.isNull());
    EXPECT_EQ(parsed.scale(), 2);
    // Where tryParse returns false, parse raises, and the message separates bad syntax from a
    // number that is too large.
    expectPlatformFailure(raisedBy([] { DotNetDecimal::parse("twelve"); }), "Type mismatch.");
    expectPlatformFailure(raisedBy([] { DotNetDecimal::parse("  "); }), "Type mismatch.");
    expectPlatformFailure(raisedBy([] { DotNetDecimal::parse("-79228162514264337593543950336"); }),
                          "Out of present range.");
    // Text outside ASCII is reported by the data component as a failed conversion, not by the
    // support component as a type mismatch.
    const Raised notAscii = raisedBy([] { DotNetDecimal::parse("12\xC2\xA0" "5"); });
    EXPECT_EQ(notAscii.message, "Cannot convert value of type String to Decimal.");
    EXPECT_EQ(notAscii.number, 37);
    EXPECT_EQ(notAscii.component, &vela::data::DataComponent::instance());
}

// A stream whose locale writes numbers with a decimal comma.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The escape is the character with value 3, meaning groups of three digits. A stream that
    // followed this locale would write -1.234.567,50.
    std::string do_grouping() const override { return "\3"; }
};

TEST(DotNetDecimal, TextIsTheSameWhateverTheLocale) {
    std::ostringstream stream;
    // The locale takes ownership of the facet and deletes it with its last reference, so there is
    // no matching delete.
    stream.imbue(std::locale(std::locale::classic(), new CommaPunctuation));
    DotNetDecimal::parse("-1234567.50").toString(stream);
    EXPECT_EQ(stream.str(), "-1234567.50");
}

// The words and the scale of Null are zero, so its text equals that of Zero; callers who must tell
// them apart have to ask isNull.
TEST(DotNetDecimal, NullIsWrittenAsTheNumberItsBitsHold) { EXPECT_EQ(textOf(DotNetDecimal::Null), "0"); }

TEST(DotNetDecimal, TextIntoABufferIsTheTextOfTheStream) {
    const struct {
        DotNetDecimal value;
        const char* text;
    } cases[] = {
        {DotNetDecimal::parse("-12.50"), "-12.50"},
        {DotNetDecimal::parse("0.0000000000000000000000000001"), "0.0000000000000000000000000001"},
        {DotNetDecimal::MaxValue, "79228162514264337593543950335"},
        {DotNetDecimal::MinValue, "-79228162514264337593543950335"},
        {DotNetDecimal::parse("-0.000"), "-0.000"},
        {DotNetDecimal(1234, 0, 0, true, 2), "-12.34"},
        {DotNetDecimal::Null, "0"},
    };
    for (const auto& c : cases) {
        // The whole room, marked, so that a length past the text shows.
        char buffer[vela::platform::DecimalTextCapacity];
        std::memset(buffer, '#', sizeof buffer);
        // The text is delimited by the returned length, so the checks do not count on a
        // terminating zero.
        const std::size_t length = c.value.toText(buffer);
        EXPECT_EQ(std::string(buffer, length), c.text);
        EXPECT_EQ(std::string(buffer, length), textOf(c.value));
    }
}

}  // namespace
