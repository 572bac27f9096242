// Real reads and writes: single and double precision floats and the decimal,
// in every direction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data/DotNetDecimal.h"

using namespace vela::data;
using namespace value_test;

namespace {

// Prints through the stream operator, so a decimal can be checked against a literal that pins its
// sign and its digits, which a conversion to double would blur.
std::string text(const DotNetDecimal& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// gtest constructs a new fixture for each test. The members own the specifications, while the
// Variables are made from the raw pointer that get() returns.
class RealLayouts : public ::testing::Test {
protected:
    const SpecPtr float32 = realSpec(RealEncoding::Float, RealStorage::Bits32);
    const SpecPtr float64 = realSpec(RealEncoding::Float, RealStorage::Bits64);
    const SpecPtr decimal = realSpec(RealEncoding::DotNetDecimal, RealStorage::Bits128);
};

TEST_F(RealLayouts, EveryRealTypeRoundTripsThroughEveryLayout) {
    for (const SpecPtr& spec : {float32, float64, decimal}) {
        Variable slot(spec.get());
        // 2.5 and -0.125 are sums of powers of two, so a float, a double and a decimal all hold
        // them exactly and the reads can be compared with plain equality.
        Access::set<float>(slot, 2.5f);
        EXPECT_EQ(Access::get<float>(slot), 2.5f) << spec->toString();
        EXPECT_EQ(Access::get<double>(slot), 2.5) << spec->toString();
        EXPECT_EQ(text(Access::get<DotNetDecimal>(slot)), "2.5") << spec->toString();

        Access::set<double>(slot, -0.125);
        EXPECT_EQ(Access::get<double>(slot), -0.125) << spec->toString();
        // The arguments give 1234 with the sign set and a scale of 2, so -1234 / 100 = -12.34.
        Access::set<DotNetDecimal>(slot, DotNetDecimal(1234, 0, 0, true, 2));
        // -12.34 has no finite binary form. Floats between 8 and 16 lie 2^-20 apart, so the 32 bit
        // layout is off by at most about 4.8e-7, which stays inside the tolerance.
        EXPECT_NEAR(Access::get<double>(slot), -12.34, 1e-6) << spec->toString();
        // In the 32 bit layout the stored value is about -12.34000015, so this text also requires
        // the conversion to decimal to drop the digits beyond float precision.
        EXPECT_EQ(text(Access::get<DotNetDecimal>(slot)), "-12.34") << spec->toString();
        // A store of another real type converts the value into the slot's layout and never swaps
        // the specification.
        EXPECT_EQ(slot.specification(), spec.get());
    }
}

TEST_F(RealLayouts, SinglePrecisionStoresWidenAndNarrow) {
    Variable single(float32.get());
    Access::set<float>(single, 0.1f);
    // The stored float widens exactly; it is not the double 0.1.
    EXPECT_EQ(Access::get<double>(single), double(0.1f));
    // 0.1f is about 0.10000000149, so the widened value lies just above the double 0.1.
    EXPECT_NE(Access::get<double>(single), 0.1);

    // 1e38 is below the largest float, about 3.4028e38, so it is accepted and rounded to the
    // nearest float, the same one that the literal 1e38f names.
    Access::set<double>(single, 1e38);
    EXPECT_EQ(Access::get<float>(single), 1e38f);
    EXPECT_EQ(raised([&] { Access::set<double>(single, 1e39); }),
              "1: Value 9.9999999999999994e+38 of value is out of the range -3.4028234663852886e+38 to "
              "3.4028234663852886e+38.");
    // Only the first 12 characters are compared because C libraries may spell infinity as inf or
    // infinity; both begin alike.
    EXPECT_EQ(raised([&] { Access::set<double>(single, -std::numeric_limits<double>::infinity()); }).substr(0, 12),
              "1: Value -in");
    // The range test has to run before the write, so after two refused stores the slot still holds
    // 1e38.
    EXPECT_EQ(Access::get<float>(single), 1e38f);  // nothing stored

    Variable wide(float64.get());
    Access::set<double>(wide, 1e300);
    // Narrowing a read has no range test.
    EXPECT_EQ(Access::get<float>(wide), std::numeric_limits<float>::infinity());
    // The negative case shows that the sign survives when the magnitude overflows to infinity.
    Access::set<double>(wide, -1e300);
    EXPECT_EQ(Access::get<float>(wide), -std::numeric_limits<float>::infinity());
}

TEST_F(RealLayouts, NullDecimalsAreRefusedAsFloats) {
    // A null decimal can be stored and read back as a decimal; only the conversion to a float type
    // raises.
    Variable stored(decimal.get());
    Access::set<DotNetDecimal>(stored, DotNetDecimal::Null);
    EXPECT_TRUE(Access::get<DotNetDecimal>(stored).isNull());
    EXPECT_EQ(raised([&] { Access::get<double>(stored); }), "28: NULL value.");
    EXPECT_EQ(raised([&] { Access::get<float>(stored); }), "28: NULL value.");

    Variable single(float32.get());
    Variable wide(float64.get());
    // Storing raises as well, instead of writing 0 or NaN. A default-constructed decimal counts as
    // null, just like DotNetDecimal::Null.
    EXPECT_EQ(raised([&] { Access::set<DotNetDecimal>(single, DotNetDecimal::Null); }), "28: NULL value.");
    EXPECT_EQ(raised([&] { Access::set<DotNetDecimal>(wide, DotNetDecimal()); }), "28: NULL value.");
}

TEST_F(RealLayouts, FloatsTheDecimalCannotHoldRaiseTheOverflow) {
    Variable stored(decimal.get());
    // The decimal has a 96 bit integer part, so its largest value is about 7.9e28 and 1e30 does
    // not fit. NaN has no decimal counterpart and ends in the same error.
    EXPECT_EQ(raised([&] { Access::set<double>(stored, 1e30); }), "3: Out of present range.");
    EXPECT_EQ(raised([&] { Access::set<float>(stored, std::numeric_limits<float>::quiet_NaN()); }),
              "3: Out of present range.");
}

TEST_F(RealLayouts, OnlyTypesWithTheRealBitAreAccepted) {
    Variable number(SpecificationForBase<int>::get());
    // The message names the type found and then the type asked for, so the second name follows the
    // template argument.
    EXPECT_EQ(raised([&] { Access::get<double>(number); }), "27: Provided value is a Int32, but must be a Float64.");
    EXPECT_EQ(raised([&] { Access::set<float>(number, 1.0f); }),
              "27: Provided value is a Int32, but must be a Float32.");
    EXPECT_EQ(raised([&] { Access::get<DotNetDecimal>(number); }),
              "27: Provided value is a Int32, but must be a Decimal.");
    // The Numeric category carries the Real bit.
    Variable numeric(SpecificationForLogicalType<12>::get());
    // 12 is 4 + 8, the integer code plus the real code. Nothing was stored in the slot, so the
    // read gives zero.
    EXPECT_EQ(Access::get<double>(numeric), 0.0);
}

TEST_F(RealLayouts, EmptyAndFreeVariables) {
    const Variable empty;
    // An empty Variable reads as zero for a float type but as null for the decimal, which can
    // express a missing value.
    EXPECT_EQ(Access::get<double>(empty), 0.0);
    EXPECT_TRUE(Access::get<DotNetDecimal>(empty).isNull());

    Variable free;
    Access::set<float>(free, 1.5f);
    EXPECT_EQ(free.specification(), SpecificationForBase<float>::get());
    // A free Variable takes the standard specification of whatever is stored, so this store
    // changes it from float to decimal. The typed slots of the round trip test keep theirs.
    Access::set<DotNetDecimal>(free, DotNetDecimal::One);
    EXPECT_EQ(free.specification(), SpecificationForBase<DotNetDecimal>::get());
    EXPECT_EQ(Access::get<double>(free), 1.0);
}

}  // namespace
