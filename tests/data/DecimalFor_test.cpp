// The decimal of any numeric Variable.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data/DecimalFor.h"
#include "vela/data/DotNetDecimal.h"

using namespace vela::data;
using namespace value_test;

namespace {

std::string text(const DotNetDecimal& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

TEST(DecimalFor, IntegersKeepTheirFullValueAndSign) {
    const DotNetDecimal fromUnsigned = decimalFor(freeValue<unsigned short>(65535));
    EXPECT_FALSE(fromUnsigned.isNull());
    EXPECT_EQ(fromUnsigned.low32(), 65535u);
    EXPECT_FALSE(fromUnsigned.isNegative());

    const DotNetDecimal fromNegative = decimalFor(freeValue(-5));
    EXPECT_TRUE(fromNegative.isNegative());
    EXPECT_EQ(fromNegative.low32(), 5u);

    // LLONG_MIN has the magnitude 2^63, one more than long long can hold as a positive number, so
    // the sign has to be kept apart from the digits.
    EXPECT_EQ(text(decimalFor(freeValue(LLONG_MIN))), "-9223372036854775808");
    EXPECT_EQ(text(decimalFor(freeValue(ULLONG_MAX))), "18446744073709551615");
    EXPECT_EQ(text(decimalFor(freeValue<signed char>(-128))), "-128");
    EXPECT_EQ(text(decimalFor(freeValue<unsigned char>(200))), "200");
}

TEST(DecimalFor, FloatsGoThroughTheDecimalConversionAndDecimalsStayAsStored) {
    EXPECT_EQ(text(decimalFor(freeValue(2.5f))), "2.5");
    EXPECT_EQ(text(decimalFor(freeValue(-0.125))), "-0.125");
    const DotNetDecimal cents(1234, 0, 0, false, 2);
    EXPECT_EQ(decimalFor(freeValue(cents)).compareTo(cents), 0);
    // A Variable that holds a null decimal gives that null back, whereas a Variable with no value
    // at all raises an error.
    EXPECT_TRUE(decimalFor(freeValue(DotNetDecimal::Null)).isNull());
    // 1e300 is far above the 96-bit limit of about 7.9e28, so the conversion raises instead of
    // clamping.
    EXPECT_EQ(raised([] { decimalFor(freeValue(1e300)); }), "3: Out of present range.");
}

TEST(DecimalFor, BoundVariablesAreReadInPlace) {
    const SpecPtr uint32 = integerSpec(IntegerEncoding::Unsigned, IntegerStorage::Bits32);
    boost::intrusive_ptr<RawStorageAdaptor> owner(new RawStorageAdaptor(uint32.get()));
    Variable bound;
    Access::setVariable(bound, owner->bytes, uint32.get(), owner.get());
    // The bytes are filled after the variable is bound to them, so the expected value has to come
    // from reading the storage at the time of the call. Four 0xFF bytes make 4294967295 in either
    // byte order.
    std::memset(owner->bytes, 0xFF, 4);
    EXPECT_EQ(text(decimalFor(bound)), "4294967295");
}

TEST(DecimalFor, OtherValuesCannotBeConverted) {
    EXPECT_EQ(raised([] { decimalFor(Variable()); }), "28: NULL value.");
    EXPECT_EQ(raised([] { decimalFor(freeValue(true)); }), "37: Cannot convert value of type Boolean to Decimal.");
    EXPECT_EQ(raised([] { decimalFor(freeValue('a')); }), "37: Cannot convert value of type Character to Decimal.");
    // With a specification built just to the Compare level, the type is still known well enough to
    // be named in the message, but its value cannot be turned into a decimal.
    const SpecPtr unencoded = DataSpecificationBuilder<4>().build(DataSpecificationLevel::Compare);
    Variable integer(unencoded.get());
    EXPECT_EQ(raised([&] { decimalFor(integer); }), "37: Cannot convert value of type Integer to Decimal.");
    const SpecPtr unencodedReal = DataSpecificationBuilder<8>().build(DataSpecificationLevel::Compare);
    Variable real(unencodedReal.get());
    EXPECT_EQ(raised([&] { decimalFor(real); }), "37: Cannot convert value of type Real to Decimal.");
}

}  // namespace
