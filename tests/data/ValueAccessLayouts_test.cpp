// Writes into specifications whose encoding and storage name no layout the
// value access knows: a width or encoding outside the tables, a Compare-level
// specification without encoding or storage, a category. Such a write would
// store nothing, so it is refused, never reported as done.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"

using namespace vela::data;
using namespace value_test;

namespace {

// The message says neither which type nor which layout was refused, so the tests add the text of
// the case to each failure.
const char* const Refused = "36: Values without a known encoding and storage cannot be written: specification.";

constexpr auto Compare = DataSpecificationLevel::Compare;

// N is the number of the logical type, such as 2 for Character or 256 for DateTime. The result is
// a counted pointer that the caller has to keep for as long as it uses the raw pointer taken from
// it.
template <unsigned N>
SpecPtr compareLevel() {
    return DataSpecificationBuilder<N>().build(Compare);
}

// An Access-level specification whose storage or encoding number is outside
// its enumeration, as a careless caller can give it.
SpecPtr integerOfStorage(unsigned short storage) {
    // The cast lets a number outside the enumeration through. Building such a specification
    // succeeds; it is the write that has to refuse it.
    return integerSpec(IntegerEncoding::Signed, static_cast<IntegerStorage::type>(storage));
}

// Each case holds its specification through a counted pointer, so the raw pointers handed to the
// Variables in the loop stay valid.
struct LayoutCase {
    const char* what;
    SpecPtr spec;
    std::function<void(Variable&)> write;
};

// The written types are ones that pass the type test for their specification, so the error comes
// from the layout and not from a mismatch of types. Some rows write a default or null value, which
// is refused like the others. The last rows use categories: 12 is 4 and 8 together, Integer and
// Real, and so has no single layout to write.
std::vector<LayoutCase> layoutsWithoutAWrite() {
    return {
        {"Integer, Compare level", SpecificationForLogicalType<4>::get(), [](Variable& v) { Access::set<int>(v, 5); }},
        {"Integer of 3 bytes", integerOfStorage(3), [](Variable& v) { Access::set<long long>(v, 5); }},
        {"Character, Compare level", compareLevel<2>(), [](Variable& v) { Access::set<char32_t>(v, U'a'); }},
        {"Character of 8 bytes", characterSpec(static_cast<CharacterStorage::type>(8)),
         [](Variable& v) { Access::set<char16_t>(v, u'a'); }},
        {"Character of 3 bytes, from an int", characterSpec(static_cast<CharacterStorage::type>(3)),
         [](Variable& v) { Access::set<int>(v, 97); }},
        {"Real, Compare level", SpecificationForLogicalType<8>::get(), [](Variable& v) { Access::set<double>(v, 1.5); }},
        {"Float of 16 bytes", realSpec(RealEncoding::Float, RealStorage::Bits128),
         [](Variable& v) { Access::set<float>(v, 1.5f); }},
        {"Decimal of 8 bytes", realSpec(RealEncoding::DotNetDecimal, RealStorage::Bits64),
         [](Variable& v) { Access::set<DotNetDecimal>(v, DotNetDecimal(1.5)); }},
        {"Date, Compare level", SpecificationForLogicalType<64>::get(),
         [](Variable& v) { Access::set<Date>(v, Date(2020, 1, 2)); }},
        {"Time of encoding 16", encodedSpec<128>(static_cast<TimeEncoding::type>(16)),
         [](Variable& v) { Access::set<Time>(v, Time()); }},
        {"DateTime, Compare level", compareLevel<256>(), [](Variable& v) { Access::set<DateTime>(v, DateTime()); }},
        {"DateTimeOffset, Compare level", compareLevel<512>(),
         [](Variable& v) { Access::set<DateTimeOffset>(v, DateTimeOffset()); }},
        {"Interval, Compare level", compareLevel<1024>(),
         [](Variable& v) { Access::set<Interval>(v, Interval::nullValue()); }},
        {"Guid, Compare level", compareLevel<2048>(), [](Variable& v) { Access::set<Guid>(v, Guid()); }},
        {"Numeric", SpecificationForLogicalType<12>::get(), [](Variable& v) { Access::set<double>(v, 1.5); }},
        {"Basic, as an integer", SpecificationForLogicalType<4047>::get(),
         [](Variable& v) { Access::set<int>(v, 5); }},
        {"Basic, as a date", SpecificationForLogicalType<4047>::get(),
         [](Variable& v) { Access::set<Date>(v, Date(2020, 1, 2)); }},
    };
}

TEST(UnknownLayouts, TypedWritesAreRefusedAndLeaveTheBytesAlone) {
    for (const LayoutCase& c : layoutsWithoutAWrite()) {
        // First the write goes to a buffer the test can inspect. The pattern covers all of it, so
        // even one changed byte shows up after the refusal.
        boost::intrusive_ptr<RawStorageAdaptor> owner(new RawStorageAdaptor(c.spec.get()));
        std::memset(owner->bytes, 0x5A, sizeof owner->bytes);
        Variable bound;
        Access::setVariable(bound, owner->bytes, c.spec.get(), owner.get());
        EXPECT_EQ(raised([&] { c.write(bound); }), Refused) << c.what;
        for (unsigned char byte : owner->bytes) EXPECT_EQ(byte, 0x5A) << c.what;

        // The same write is then tried on a Variable built straight from the specification,
        // without a buffer supplied by the test. It has to be refused in the same way and must
        // keep its specification.
        Variable slot(c.spec.get());
        EXPECT_EQ(raised([&] { c.write(slot); }), Refused) << c.what;
        EXPECT_EQ(slot.specification(), c.spec.get()) << c.what;
    }
}

TEST(UnknownLayouts, ReadsGiveTheDefaultThatNothingCouldHaveReplaced) {
    // Reading from these specifications raises no error, in contrast to writing: each type falls
    // back to its default, which is 0, 0.0 and Date().
    Variable integer(SpecificationForLogicalType<4>::get());
    EXPECT_EQ(Access::get<int>(integer), 0);
    Variable real(SpecificationForLogicalType<8>::get());
    EXPECT_EQ(Access::get<double>(real), 0.0);
    Variable date(SpecificationForLogicalType<64>::get());
    EXPECT_EQ(Access::get<Date>(date).compareTo(Date()), 0);
}

TEST(UnknownLayouts, DataBoundAssignmentIsRefused) {
    struct Case {
        const char* what;
        // A raw pointer that keeps nothing alive. The specification behind it has to outlive the
        // table.
        DataSpecification* target;
        Variable source;
    };
    // Held in a variable of its own because the table stores only the raw pointer. Passing the
    // result of compareLevel directly to the table would release that reference at the end of the
    // statement.
    const SpecPtr widthlessCharacter = compareLevel<2>();
    const Case cases[] = {
        {"Integer, Compare level, from an Int32", SpecificationForLogicalType<4>::get(), freeValue<int>(5)},
        {"Real, Compare level, from a Float64", SpecificationForLogicalType<8>::get(), freeValue<double>(1.5)},
        {"Date, Compare level, from a Date", SpecificationForLogicalType<64>::get(), freeValue<Date>(Date(2020, 1, 2))},
        {"Character, Compare level, from a Char16", widthlessCharacter.get(), freeValue<char16_t>(u'a')},
        // The Basic categories take no value in place either.
        {"Numeric from an Int32", SpecificationForLogicalType<12>::get(), freeValue<int>(5)},
        {"Numeric from a Float64", SpecificationForLogicalType<12>::get(), freeValue<double>(1.5)},
        {"Basic from a Boolean", SpecificationForLogicalType<4047>::get(), freeValue<bool>(true)},
        {"Basic from a Date", SpecificationForLogicalType<4047>::get(), freeValue<Date>(Date(2020, 1, 2))},
    };
    for (const Case& c : cases) {
        Variable target(c.target);
        // The source types belong to the logical type or category of their target, so the refusal
        // is about the missing layout. A category that contains Boolean still cannot take a
        // Boolean in place.
        EXPECT_EQ(raised([&] { target = c.source; }), Refused) << c.what;
        EXPECT_EQ(target.specification(), c.target) << c.what;
        // After the refusal the target must still be data-bound with its old specification.
        // Falling back to the specification of the source would make the assignment appear to
        // succeed.
        EXPECT_TRUE(target.isDataBound()) << c.what;
    }
}

// Setting the default is a write too. A read of the same specifications already gives the default,
// but that does not make storing it succeed.
TEST(UnknownLayouts, DefaultsAreRefusedLikeAnyOtherWrite) {
    Variable integer(SpecificationForLogicalType<4>::get());
    EXPECT_EQ(raised([&] { integer.setToDefault(); }), Refused);
    Variable date(SpecificationForLogicalType<64>::get());
    EXPECT_EQ(raised([&] { date.setToDefault(); }), Refused);
}

}  // namespace
