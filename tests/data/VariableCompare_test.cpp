// Ordering of Variables: empties, numbers across kinds, decimals, the other
// Basic types, strings against characters and adaptor values.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"

using namespace vela::data;
using namespace value_test;

namespace {

// Reduces a result to -1, 0 or 1 where a test pins only the direction and not the size of the
// answer.
int sign(int value) { return (value > 0) - (value < 0); }

TEST(VariableOrder, TheEmptyVariableOrdersFirst) {
    const Variable empty;
    // The number is 0 on purpose: an empty Variable must order before it and not be taken for a
    // zero.
    const Variable number = freeValue(0);
    EXPECT_EQ(empty.compare(Variable()), 0);
    EXPECT_EQ(empty.compare(number), -1);
    EXPECT_EQ(number.compare(empty), 1);
}

TEST(VariableOrder, NumbersCompareByValueAcrossKinds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The text names the row in a failure message, since the loop below reports every row from the
    // same line.
    struct Case {
        const char* what;
        Variable left;
        Variable right;
        int expected;
    };
    // Converting one side to the other's type would break several rows: -1 as uint32 is 4294967295
    // and would equal the maximum, and the uint64 maximum as int64 is -1. Integers against a float
    // are compared in float precision: 16777217 is 2^24 + 1 and rounds to 16777216, and 2^64 - 1
    // rounds to 2^64, so both rows give 0. NaN is neither less nor greater than a number and also
    // gives 0, so 0 does not prove that two values are the same.
    const Case cases[] = {
        {"int32 -1 < uint32 max", freeValue(-1), freeValue(4294967295u), -1},
        {"int32 -1 < uint8 0", freeValue(-1), freeValue<unsigned char>(0), -1},
        {"uint64 max > int64 max", freeValue(ULLONG_MAX), freeValue(LLONG_MAX), 1},
        {"int64 min < uint64 0", freeValue(LLONG_MIN), freeValue(0ULL), -1},
        {"uint8 255 < int16 300", freeValue<unsigned char>(255), freeValue<short>(300), -1},
        {"int8 5 == uint64 5", freeValue<signed char>(5), freeValue(5ULL), 0},
        {"float 0.1 > double 0.1 (widened)", freeValue(0.1f), freeValue(0.1), 1},
        {"double 0.1 < float 0.1", freeValue(0.1), freeValue(0.1f), -1},
        {"int8 5 == double 5", freeValue<signed char>(5), freeValue(5.0), 0},
        {"int32 16777217 == float 16777216 (as float)", freeValue(16777217), freeValue(16777216.0f), 0},
        {"uint64 max == float 2^64", freeValue(ULLONG_MAX), freeValue(18446744073709551616.0f), 0},
        {"uint64 max < double 1e20", freeValue(ULLONG_MAX), freeValue(1e20), -1},
        {"NaN equals everything", freeValue(nan), freeValue(1), 0},
        {"int16 -2 < uint16 2", freeValue<short>(-2), freeValue<unsigned short>(2), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(sign(c.left.compare(c.right)), c.expected) << c.what;
}

TEST(VariableOrder, DecimalsCompareAsDecimalsWithNullFirst) {
    const Variable null = freeValue(DotNetDecimal::Null);
    const Variable zero = freeValue(DotNetDecimal::Zero);
    // Two nulls are equal however they were made, and a null is distinct from zero, before which
    // it orders.
    EXPECT_EQ(null.compare(freeValue(DotNetDecimal())), 0);
    EXPECT_EQ(null.compare(zero), -1);
    EXPECT_EQ(zero.compare(null), 1);
    // 25 with a scale of 1 is 2.5, so a decimal and a double of the same value compare equal.
    EXPECT_EQ(freeValue(DotNetDecimal(25, 0, 0, false, 1)).compare(freeValue(2.5)), 0);
    EXPECT_EQ(freeValue(DotNetDecimal::One).compare(freeValue(2)), -1);
    // The maximum has 20 digits, which a decimal holds exactly, so nothing is rounded in this
    // comparison.
    EXPECT_EQ(freeValue(ULLONG_MAX).compare(freeValue(DotNetDecimal::One)), 1);
    // Every number orders after the null decimal.
    EXPECT_EQ(freeValue(LLONG_MIN).compare(null), 1);
}

TEST(VariableOrder, DifferentBasicTypesGiveTheDifferenceOfTheirCodes) {
    const Variable number = freeValue(7);
    const Variable date = freeValue(Date(2020, 1, 1));
    // 4 is the integer code and 64 the date code, so the answer is -60 and not -1. Callers may
    // rely only on the sign of compare.
    EXPECT_EQ(number.compare(date), 4 - 64);
    EXPECT_EQ(date.compare(number), 64 - 4);
    // A boolean is not treated as a number: true against 7 is decided by the codes, 1 - 4 = -3.
    EXPECT_EQ(freeValue(true).compare(number), 1 - 4);
}

TEST(VariableOrder, SameBasicTypes) {
    EXPECT_EQ(freeValue(false).compare(freeValue(true)), -1);
    EXPECT_EQ(freeValue(true).compare(freeValue(true)), 0);

    // Code units compare unsigned, each read at its own width.
    EXPECT_EQ(freeValue('A').compare(freeValue(u'A')), 0);
    // Where char is signed, 0xE9 is -23 and would order before 'A'. Read as unsigned it is 233,
    // which is above 65.
    EXPECT_EQ(sign(freeValue(char(0xE9)).compare(freeValue(u'A'))), 1);
    // 0x1F600 is 128512, above the largest 16 bit unit 65535. Cut to 16 bits it would be 0xF600
    // and order first.
    EXPECT_EQ(sign(freeValue(U'\U0001F600').compare(freeValue(u'\uFFFF'))), 1);

    const Variable nullDate = freeValue(Date());
    EXPECT_EQ(nullDate.compare(freeValue(Date())), 0);
    // The null date comes before even the earliest real date, so the two remain distinguishable.
    EXPECT_EQ(nullDate.compare(freeValue(Date::MinValue)), -1);
    EXPECT_EQ(freeValue(Date(2020, 1, 2)).compare(freeValue(Date(2020, 1, 1))), 1);

    Guid::Impl low{}, high{};
    // The two differ only in the last byte, 128 against 127. A signed byte comparison would read
    // 0x80 as -128 and turn the order round.
    high.data[15] = 0x80;
    low.data[15] = 0x7F;
    EXPECT_EQ(freeValue(Guid(low)).compare(freeValue(Guid(high))), -1);
    EXPECT_EQ(freeValue(Guid(high)).compare(freeValue(Guid(low))), 1);
}

TEST(VariableOrder, NumbersOfCompareLevelSpecificationsStillCompareByValue) {
    const SpecPtr loose = DataSpecificationBuilder<4>()
                              .setEncoding(IntegerEncoding::Unsigned)
                              .setStorage(IntegerStorage::Bits32)
                              .build(DataSpecificationLevel::Compare);
    // Guards the premise: with a numeric kind filled in, the comparison below would no longer have
    // to work from the encoding and storage alone.
    ASSERT_EQ(loose->numericKind(), DataSpecification::NoNumericKind);
    Variable big(loose.get());
    // 4000000000 read as a signed 32 bit number would be -294967296 and order before -1, so the
    // unsigned encoding must be honoured.
    Access::set<unsigned int>(big, 4000000000u);
    EXPECT_EQ(big.compare(freeValue(-1)), 1);

    const SpecPtr widthless = DataSpecificationBuilder<4>().build(DataSpecificationLevel::Compare);
    Variable unknown(widthless.get());
    // With neither encoding nor storage the bytes cannot be interpreted, so the comparison raises
    // instead of guessing a width.
    EXPECT_EQ(raised([&] { unknown.compare(freeValue(1)); }),
              "36: Numbers without a known encoding and storage cannot be compared: specification.");
}

class AdaptorOrder : public ::testing::Test {
protected:
    const SpecPtr listSpec = SpecificationForBase<List>::get();
    const SpecPtr setSpec = SpecificationForBase<Set>::get();
    const SpecPtr objectSpec = SpecificationForBase<Object>::get();
    const SpecPtr referenceSpec = SpecificationForBase<Reference>::get();

    // Binds the adaptor under the given specification without an attribute, so compare sees the
    // type of spec and the adaptor's own order.
    Variable boundTo(const boost::intrusive_ptr<RawStorageAdaptor>& adaptor, const SpecPtr& spec) {
        Variable v;
        Access::setVariable(v, nullptr, spec.get(), adaptor.get());
        return v;
    }
    // The order field is what RawStorageAdaptor::compare looks at. That method casts the other
    // side without a check, so both sides of an adaptor comparison here must come from this
    // helper.
    boost::intrusive_ptr<RawStorageAdaptor> make(const SpecPtr& spec, int order) {
        boost::intrusive_ptr<RawStorageAdaptor> adaptor(new RawStorageAdaptor(spec.get()));
        adaptor->order = order;
        return adaptor;
    }
};

TEST_F(AdaptorOrder, BasicBeforeNonBasicThenTypeCodesThenTheAdaptors) {
    const auto one = make(listSpec, 1);
    const auto two = make(listSpec, 2);
    const auto set = make(setSpec, 0);
    const Variable list1 = boundTo(one, listSpec);
    EXPECT_EQ(freeValue(1).compare(list1), -1);
    EXPECT_EQ(list1.compare(freeValue(1)), 1);
    // The set has order 0 and the list order 1, so asking the adaptors would give 1. The negative
    // answer, -16384, shows that differing type codes decide first.
    EXPECT_EQ(list1.compare(boundTo(set, setSpec)), 16384 - 32768);
    EXPECT_EQ(list1.compare(boundTo(two, listSpec)), -1);
    EXPECT_EQ(boundTo(two, listSpec).compare(list1), 1);

    // Objects and references compare with each other through the adaptors.
    const auto object = make(objectSpec, 5);
    const auto reference = make(referenceSpec, 3);
    EXPECT_EQ(boundTo(object, objectSpec).compare(boundTo(reference, referenceSpec)), 1);
}

TEST_F(AdaptorOrder, AMissingAdaptorIsReportedNotDereferenced) {
    const auto one = make(listSpec, 1);
    Variable withoutAdaptor(listSpec.get());
    EXPECT_EQ(raised([&] { withoutAdaptor.compare(boundTo(one, listSpec)); }), "29: NULL this component.");
    // The message tells which side lacks its adaptor: "this" for the left operand, "other" for the
    // right.
    EXPECT_EQ(raised([&] { boundTo(one, listSpec).compare(withoutAdaptor); }), "29: NULL other component.");
    Variable object(objectSpec.get());
    // Comparing a Variable with itself is no shortcut to 0. Both sides lack the adaptor and the
    // left one is reported.
    EXPECT_EQ(raised([&] { object.compare(object); }), "29: NULL this component.");
}

TEST(StringAgainstCharacter, TheStringComparesItselfWithTheCodeUnitOfTheCharactersWidth) {
    const SpecPtr utf16 = stringSpec(StringEncoding::Utf16);
    // The single unit 'm' lies between 'a' and 'z', so both directions can be tested, and
    // lastAsked reveals which overload was called.
    boost::intrusive_ptr<OneUnitString> string(new OneUnitString(utf16.get(), U'm'));
    Variable text;
    Access::setVariable(text, nullptr, utf16.get(), string.get());

    EXPECT_EQ(text.compare(freeValue(u'a')), 1);
    EXPECT_EQ(string->lastAsked, "char16_t");
    EXPECT_EQ(text.compare(freeValue('z')), -1);
    EXPECT_EQ(string->lastAsked, "char");
    // The other way round the answer is negated.
    EXPECT_EQ(freeValue(U'z').compare(text), 1);
    EXPECT_EQ(string->lastAsked, "char32_t");

    const SpecPtr widthless = DataSpecificationBuilder<2>().build(DataSpecificationLevel::Compare);
    Variable oddCharacter(widthless.get());
    // Without a storage width no overload of the string's compare can be chosen, so this raises.
    EXPECT_EQ(raised([&] { text.compare(oddCharacter); }), "36: Unsupported character storage: storage.");

    Variable noString(utf16.get());
    EXPECT_EQ(raised([&] { noString.compare(freeValue('a')); }), "29: NULL this component.");
    // The name in the message follows the side on which the string stands, not the order in which
    // the call is carried out.
    EXPECT_EQ(raised([&] { freeValue('a').compare(noString); }), "29: NULL other component.");
}

}  // namespace
