/*
 * Pins the observable contract of five date and time value types: tick units and ranges, stored
 * bit layout, calendar arithmetic, null handling, ordering, text forms and error messages. Layout
 * and the static end values are checked at compile time, the rest by GoogleTest cases. Tests that
 * depend on the local time zone set it through a ZoneScope, and tests of failures run a callable
 * through failureOf, which yields the error number and message to compare. A typed suite runs one
 * null-ordering test over all five types, drawing its values from the Sample specialisations.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeKind.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DateTimeText.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "tests/platform/DateTimeTestSupport.h"
#include "vela/platform/Error.h"

namespace {

using namespace vela::data;
using vela::error::Exception;

// The values are stored byte for byte in objects and Variables.
template <class V, std::size_t Size>
constexpr bool storableAs() {
    // Trivial copyability is what makes memcpy in and out of raw storage valid, and the exact size
    // keeps stored data readable. Adding a field or a non-trivial copy constructor to one of these
    // types fails the build here.
    return sizeof(V) == Size && std::is_trivially_copyable_v<V> && std::is_standard_layout_v<V>;
}
static_assert(storableAs<Date, 4>() && storableAs<Time, 4>() && storableAs<DateTime, 8>() &&
              storableAs<DateTimeOffset, 16>() && storableAs<Interval, 8>());

// The static values are constant data: these are checked by the compiler,
// before any start-up code could run.
static_assert(Date::MaxValue.ticks() == 3652058 && Date::MinValue.ticks() == 0);
// A day holds 24 * 36000000 = 864000000 time ticks, so the last one is 863999999.
static_assert(Time::MaxValue.ticks() == 863999999 && Time::MaxValue.kind() == DateTimeKind::Local);
// 3652059 days of 864000000000 ticks make 3155378976000000000, and the largest value is one tick
// less.
static_assert(DateTime::MaxValue.ticks() == 3155378975999999999LL && DateTime::MinValue.kind() == DateTimeKind::Local);
// The kind of these constants is Utc although their offset is one minute rather than zero, so
// neither can be worked out from the other.
static_assert(DateTimeOffset::MinValue.kind() == DateTimeKind::Utc && DateTimeOffset::MaxValue.offsetMinutes() == 1);
// The host form of an interval holds twice its tick count: 4320000000000000000 ticks are stored as
// 8640000000000000000, which still fits a signed 64-bit integer.
static_assert(Interval::MinValue.host().storedValue() == -8640000000000000000LL &&
              Interval::MaxValue.host().storedValue() == 8640000000000000000LL && Interval::Zero.ticks() == 0);

using date_time_test::failureOf;
using date_time_test::ZoneScope;

TEST(DateTimeConstants, HaveTheirFixedValues) {
    // A date counts whole days, so its tick is one day.
    EXPECT_EQ(Date::TicksPerDay, 1u);
    EXPECT_EQ(Date::MinTicksValue, 0u);
    EXPECT_EQ(Date::MaxTicksValue, 3652058u);
    // Ten ticks to the millisecond make a Time tick 100 microseconds, a thousand times coarser
    // than the 100 nanosecond tick of DateTime, DateTimeOffset and Interval. Tick counts of Time
    // cannot be mixed with theirs without scaling.
    EXPECT_EQ(Time::TicksPerMillisecond, 10u);
    EXPECT_EQ(Time::TicksPerSecond, 10000u);
    EXPECT_EQ(Time::TicksPerMinute, 600000u);
    EXPECT_EQ(Time::TicksPerHour, 36000000u);
    EXPECT_EQ(Time::MinTicksValue, 0u);
    EXPECT_EQ(Time::MaxTicksValue, 863999999u);
    // Ticks per microsecond, millisecond, second, minute, hour and day, in the same order as the
    // three arrays below; the index printed on failure names the unit.
    const long long perUnit[] = {10LL, 10000LL, 10000000LL, 600000000LL, 36000000000LL, 864000000000LL};
    const long long dateTime[] = {DateTime::TicksPerMicrosecond, DateTime::TicksPerMillisecond,
                                  DateTime::TicksPerSecond,      DateTime::TicksPerMinute,
                                  DateTime::TicksPerHour,        DateTime::TicksPerDay};
    const long long offset[] = {DateTimeOffset::TicksPerMicrosecond, DateTimeOffset::TicksPerMillisecond,
                                DateTimeOffset::TicksPerSecond,      DateTimeOffset::TicksPerMinute,
                                DateTimeOffset::TicksPerHour,        DateTimeOffset::TicksPerDay};
    const long long interval[] = {Interval::TicksPerMicrosecond, Interval::TicksPerMillisecond,
                                  Interval::TicksPerSecond,      Interval::TicksPerMinute,
                                  Interval::TicksPerHour,        Interval::TicksPerDay};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dateTime[i], perUnit[i]) << i;
        EXPECT_EQ(offset[i], perUnit[i]) << i;
        EXPECT_EQ(interval[i], perUnit[i]) << i;
    }
    EXPECT_EQ(DateTime::MinTicksValue, 0);
    EXPECT_EQ(DateTime::MaxTicksValue, 3155378975999999999LL);
    EXPECT_EQ(DateTimeOffset::MinTicksValue, 0);
    EXPECT_EQ(DateTimeOffset::MaxTicksValue, 3155378975999999999LL);
    // The interval range is 5000000 days either way: 5000000 * 864000000000 = 4320000000000000000.
    EXPECT_EQ(Interval::MinTicksValue, -4320000000000000000LL);
    EXPECT_EQ(Interval::MaxTicksValue, 4320000000000000000LL);
}

TEST(DateTimeConstants, StaticValuesAreTheEndsOfTheRanges) {
    EXPECT_EQ(toText(Date::MinValue), "0001-01-01");
    EXPECT_EQ(toText(Date::MaxValue), "9999-12-31");
    EXPECT_EQ(Time::MinValue.ticks(), 0u);
    EXPECT_EQ(Time::MinValue.kind(), DateTimeKind::Local);
    // The last tick is 23:59:59.9999. Text cuts off what lies below a millisecond instead of
    // rounding, which would carry into the next day.
    EXPECT_EQ(toText(Time::MaxValue), "23:59:59.999");
    EXPECT_EQ(toText(DateTime::MaxValue), "9999-12-31T23:59:59.999");
    EXPECT_EQ(DateTime::MinValue.host().storedValue(), 1u);  // ticks 0, kind Local
    EXPECT_EQ(DateTimeOffset::MinValue.ticks(), 0);
    EXPECT_EQ(DateTimeOffset::MinValue.offsetMinutes(), 1);
    EXPECT_EQ(DateTimeOffset::MaxValue.ticks(), DateTimeOffset::MaxTicksValue);
    EXPECT_EQ(DateTimeOffset::MaxValue.kind(), DateTimeKind::Utc);
    EXPECT_EQ(Interval::MinValue.ticks(), Interval::MinTicksValue);
    EXPECT_EQ(Interval::MaxValue.ticks(), Interval::MaxTicksValue);
    // A default Interval is zero and not null, unlike the other four types, whose default is null.
    EXPECT_EQ(Interval::Zero, Interval());
    EXPECT_FALSE(Interval().isNull());
}

TEST(DateTimeValues, CopyByteForByteIntoStorage) {
    // The offset is in minutes, so -330 is five and a half hours behind UTC and prints as -05:30.
    const DateTimeOffset original(Date(2021, 3, 5), Time(7, 8, 9, 10, DateTimeKind::Local), -330);
    unsigned char slot[16];
    std::memcpy(slot, &original, sizeof original);
    DateTimeOffset copy;
    std::memcpy(&copy, slot, sizeof copy);
    EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0);
    EXPECT_EQ(copy.offsetMinutes(), -330);
    EXPECT_EQ(toText(copy), "2021-03-05T07:08:09.010-05:30");

    const Interval span(-1, 0, 0, 0);
    long long stored;
    std::memcpy(&stored, &span, sizeof stored);
    // One day back is -TicksPerDay, and the stored number is double that, as with the interval end
    // values.
    EXPECT_EQ(stored, -2 * Interval::TicksPerDay);
}

TEST(DateTimeValues, DateAccessors) {
    // The argument matters: Date(0u) is day zero, 0001-01-01, while Date() is null.
    const Date zero(0u);
    EXPECT_EQ(toText(zero), "0001-01-01");
    EXPECT_EQ(zero.dayOfWeek(), Date::Monday);
    EXPECT_EQ(Date(2021, 3, 5).dayOfWeek(), Date::Friday);
    EXPECT_EQ(Date(2024, 2, 25).dayOfWeek(), Date::Sunday);
    EXPECT_EQ(Date::MaxValue.dayOfWeek(), Date::Friday);
    EXPECT_EQ(Date(2024, 12, 31).dayOfYear(), 366);
    // The stored form is the day number shifted left by one bit.
    EXPECT_EQ(Date(2024, 2, 29).host().storedValue(), Date(2024, 2, 29).ticks() << 1);
    // Adding months or years keeps the day where it can and otherwise falls back to the last day
    // of the target month: 31 January becomes 29 February in 2024, and 29 February 2024 less a
    // year becomes 28 February 2023.
    EXPECT_EQ(Date(2024, 1, 31).addMonths(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(2024, 2, 29).addYears(-1), Date(2023, 2, 28));
    EXPECT_EQ(Date(2024, 3, 1) - Date(2024, 2, 1), Interval(29, 0, 0, 0));
    // A date moves by whole days, so the 12 hours beyond the two days are dropped.
    EXPECT_EQ(Date(2024, 3, 1) + Interval(2, 12, 0, 0), Date(2024, 3, 3));
    EXPECT_TRUE(Date::isLeapYear(2000));
    // 2100 divides by 100 but not by 400, so it is no leap year, whereas 2000 is.
    EXPECT_EQ(Date::daysInMonth(2100, 2), 28);
    // The result depends on the machine's clock, so just a lower bound can be tested.
    EXPECT_GE(Date::today(), Date(2024, 1, 1));
}

TEST(DateTimeValues, TimeAccessors) {
    const Time time(13, 5, 9, 20, 250, DateTimeKind::Local);
    // 13 hours give 468000000 ticks, 5 minutes 3000000, 9 seconds 90000 and 20 milliseconds 200.
    // The 250 microseconds give 2 more, since a tick is 100 microseconds, and the remaining 50 are
    // lost; hence microsecond() answers 200 below.
    EXPECT_EQ(time.ticks(), 471090202u);
    EXPECT_EQ(time.hour(), 13);
    EXPECT_EQ(time.minute(), 5);
    EXPECT_EQ(time.second(), 9);
    EXPECT_EQ(time.millisecond(), 20);
    EXPECT_EQ(time.microsecond(), 200);
    EXPECT_EQ(time.kind(), DateTimeKind::Local);
    // 999 microseconds cut down to 9 ticks, which lands exactly on the last tick of the day.
    EXPECT_EQ(Time(23, 59, 59, 999, 999, DateTimeKind::Utc).ticks(), Time::MaxTicksValue);
    EXPECT_EQ(Time(1u, DateTimeKind::Utc).kind(), DateTimeKind::Utc);
    EXPECT_EQ(Time(1u).kind(), DateTimeKind::Unspecified);
    // The low two bits of the stored value hold the kind and the rest the ticks. The bit pattern 3
    // reads back as Unspecified.
    EXPECT_EQ(Time(kaTime::fromStoredValue((5u << 2) | 3u)).kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(Time().kind(), DateTimeKind::Unspecified);
    // Time arithmetic wraps round midnight instead of failing: 23:30 plus 45 minutes is 00:15, and
    // one tick before midnight is the day's last tick.
    EXPECT_EQ(Time(23, 30, 0, DateTimeKind::Local).addMinutes(45), Time(0, 15, 0, DateTimeKind::Local));
    EXPECT_EQ(Time(0, 0, 0, DateTimeKind::Local).addTicks(-1).ticks(), Time::MaxTicksValue);
    EXPECT_EQ((Time(10, 0, 0, DateTimeKind::Local) - Time(9, 30, 0, DateTimeKind::Local)), Interval(0, 30, 0));
    EXPECT_EQ(Time::now().kind(), DateTimeKind::Local);
    EXPECT_EQ(Time::utcNow().kind(), DateTimeKind::Utc);
}

TEST(DateTimeValues, DateTimeAccessors) {
    const DateTime value(2021, 3, 5, 7, 8, 9, 10, DateTimeKind::Utc);
    EXPECT_EQ(value.year(), 2021);
    EXPECT_EQ(value.month(), 3);
    EXPECT_EQ(value.day(), 5);
    // 31 days of January, 28 of February and 5 of March make 64.
    EXPECT_EQ(value.dayOfYear(), 64);
    EXPECT_EQ(value.hour(), 7);
    EXPECT_EQ(value.minute(), 8);
    EXPECT_EQ(value.second(), 9);
    EXPECT_EQ(value.millisecond(), 10);
    EXPECT_EQ(value.dayOfWeek(), Date::Friday);
    // Equality of DateTime ignores the kind, so the kind needs a check of its own.
    EXPECT_EQ(value.kind(), DateTimeKind::Utc);
    EXPECT_EQ(value.date(), Date(2021, 3, 5));
    EXPECT_EQ(value.timeOfDay(), Time(7, 8, 9, 10, DateTimeKind::Utc));
    EXPECT_EQ(value.timeOfDay().kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(Date(2021, 3, 5), Time(7, 8, 9, 10, DateTimeKind::Utc)), value);
    EXPECT_EQ(DateTime(Date(2021, 3, 5)).kind(), DateTimeKind::Unspecified);
    // A kind passed as the number 3 is kept in the stored bits as given, yet kind() reports it as
    // Unspecified.
    EXPECT_EQ(DateTime(5LL, 3).host().storedValue(), (5ull << 2) | 3u);
    EXPECT_EQ(DateTime(5LL, 3).kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(value.addMonths(1), DateTime(2021, 4, 5, 7, 8, 9, 10, DateTimeKind::Utc));
    // Going back 64 days from day 64 of 2021 reaches 31 December 2020, one day across the year's
    // edge.
    EXPECT_EQ(value.addDays(-64).year(), 2020);
    // The two operands differ in kind, Utc and Unspecified; the difference is taken from the ticks
    // as they stand.
    EXPECT_EQ(value - DateTime(2021, 3, 5), Interval(0, 7, 8, 9, 10));
    EXPECT_EQ(value + Interval(1, 0, 0, 0), DateTime(2021, 3, 6, 7, 8, 9, 10, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::now().kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::utcNow().kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::today().timeOfDay().ticks(), 0u);
}

TEST(DateTimeValues, DateTimeOffsetAccessors) {
    // The accessors give the clock time at the offset, here 10:00 at +01:00, while comparison and
    // subtraction work on the instant, 09:00 UTC.
    const DateTimeOffset value(Date(2021, 3, 5), Time(10, 0, 0, DateTimeKind::Local), 60);
    EXPECT_EQ(value.hour(), 10);
    EXPECT_EQ(value.kind(), DateTimeKind::Local);
    EXPECT_EQ(value.offsetMinutes(), 60);
    EXPECT_EQ(value.offsetInterval(), Interval(1, 0, 0));
    EXPECT_EQ(value.date(), Date(2021, 3, 5));
    EXPECT_EQ(value.dayOfWeek(), Date::Friday);
    EXPECT_EQ(value, DateTimeOffset(2021, 3, 5, 9, 0, 0, 0));  // the same instant
    EXPECT_EQ(value.addMonths(1).offsetMinutes(), 60);
    EXPECT_EQ(value.addMonths(1).month(), 4);
    // Built from ticks and a number of minutes, the value has kind Utc even with an offset of
    // -120; the value above took Local from its Time.
    EXPECT_EQ(DateTimeOffset(36000000000LL, -120).kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTimeOffset(36000000000LL, -120).offsetMinutes(), -120);
    // 09:00 UTC less 08:00 UTC is one hour; subtracting the clock times would give two.
    EXPECT_EQ(value - DateTimeOffset(2021, 3, 5, 8, 0, 0, 0), Interval(1, 0, 0));
    EXPECT_TRUE(DateTimeOffset().isNull());
    EXPECT_EQ(DateTimeOffset().offsetMinutes(), 0);
}

TEST(DateTimeValues, OffsetFromAKindIsTheZonesOffsetNotTheKindsNumber) {
    // POSIX zone strings count hours west of UTC as positive, so -5:30 means 330 minutes east.
    ZoneScope zone("IST-5:30");
    const long long noon = DateTime(2021, 3, 5, 12, 0, 0, DateTimeKind::Local).ticks();
    // The second argument may be a kind or a number of minutes. A kind must be resolved to an
    // offset through the zone; taken as an integer it would pass for an offset of a minute or so.
    EXPECT_EQ(DateTimeOffset(noon, DateTimeKind::Utc).offsetMinutes(), 0);
    EXPECT_EQ(DateTimeOffset(noon, DateTimeKind::Local).offsetMinutes(), 330);
    EXPECT_EQ(DateTimeOffset(noon, DateTimeKind::Local).kind(), DateTimeKind::Local);
    // Attaching the local offset does not shift the ticks: they stay the clock time that was
    // passed in.
    EXPECT_EQ(DateTimeOffset(noon, DateTimeKind::Local).ticks(), noon);
    EXPECT_EQ(DateTimeOffset::now().offsetMinutes(), 330);
    EXPECT_EQ(DateTimeOffset::utcNow().offsetMinutes(), 0);
}

TEST(DateTimeValues, IntervalPartsCarryTheSign) {
    // The five arguments are days, hours, minutes, seconds and milliseconds.
    const Interval positive(1, 2, 3, 4, 5);
    const Interval negative = positive.negate();
    const struct {
        const char* part;
        int positive, negative;
    } parts[] = {
        {"days", positive.days(), negative.days()},
        {"hours", positive.hours(), negative.hours()},
        {"minutes", positive.minutes(), negative.minutes()},
        {"seconds", positive.seconds(), negative.seconds()},
        {"milliseconds", positive.milliseconds(), negative.milliseconds()},
        {"microseconds", positive.microseconds(), negative.microseconds()},
    };
    // The last entry is 5000 and not 0 because microseconds() gives the whole part below a second,
    // 5 milliseconds here, in microseconds.
    const int expected[] = {1, 2, 3, 4, 5, 5000};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(parts[i].positive, expected[i]) << parts[i].part;
        EXPECT_EQ(parts[i].negative, -expected[i]) << parts[i].part;
    }
    // The total functions express the whole span in one unit with a fraction, where days() or
    // hours() would give just that one part.
    EXPECT_DOUBLE_EQ(Interval(36, 0, 0).totalDays(), 1.5);
    EXPECT_DOUBLE_EQ(Interval(0, 90, 0).totalHours(), 1.5);
    EXPECT_DOUBLE_EQ(Interval(0, 0, 90).totalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(Interval::fromMilliseconds(-1500).totalSeconds(), -1.5);
    EXPECT_EQ(negative.duration(), positive);
    EXPECT_EQ(positive - positive, Interval::Zero);
    EXPECT_EQ(positive + negative, Interval::Zero);
    // 0.1 has no exact binary form, yet the result must come out as exactly a tenth of
    // 864000000000 ticks.
    EXPECT_EQ(Interval::fromDays(0.1).ticks(), 86400000000LL);
    EXPECT_EQ(Interval::fromHours(1.5), Interval(1, 30, 0));
    EXPECT_EQ(Interval::fromMinutes(1.5), Interval(0, 1, 30));
    EXPECT_EQ(Interval::fromSeconds(1.5), Interval(0, 0, 0, 1, 500));
    // A single integer is taken as ticks, not as days or milliseconds.
    EXPECT_EQ(Interval(12345LL).ticks(), 12345);
}

// One sample of each type, for the tests that hold for all five.
template <class V>
struct Sample;
template <>
struct Sample<Date> {
    // Zero ticks is the smallest date, and the explicit argument keeps it from being null.
    static Date value() { return Date(0u); }
    static Date null() { return Date(); }
};
template <>
struct Sample<Time> {
    static Time value() { return Time(0u); }
    static Time null() { return Time(); }
};
template <>
struct Sample<DateTime> {
    static DateTime value() { return DateTime(0LL, DateTimeKind::Utc); }
    static DateTime null() { return DateTime(); }
};
template <>
struct Sample<DateTimeOffset> {
    static DateTimeOffset value() { return DateTimeOffset::MinValue; }
    static DateTimeOffset null() { return DateTimeOffset(); }
};
// Null has to come from nullValue() here, since the default interval is zero and would make the
// null checks fail.
template <>
struct Sample<Interval> {
    static Interval value() { return Interval::MinValue; }
    static Interval null() { return Interval::nullValue(); }
};

template <class V>
class NullOrdering : public ::testing::Test {};
using DateTimeTypes = ::testing::Types<Date, Time, DateTime, DateTimeOffset, Interval>;
// Runs each TYPED_TEST of the suite once per listed type, so a new type needs both an entry in the
// list and a Sample specialisation.
TYPED_TEST_SUITE(NullOrdering, DateTimeTypes);

// Null here is an ordinary smallest value that equals itself, unlike NULL in SQL comparisons. The
// six operators must agree with compareTo, which is expected to answer exactly -1, 0 or 1.
TYPED_TEST(NullOrdering, NullEqualsOnlyNullAndOrdersFirst) {
    // The samples are each type's smallest value, so null must order even
    // before the very first one.
    const TypeParam null = Sample<TypeParam>::null();
    const TypeParam value = Sample<TypeParam>::value();
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(value.isNull());
    EXPECT_EQ(null.compareTo(null), 0);
    EXPECT_EQ(null.compareTo(value), -1);
    EXPECT_EQ(value.compareTo(null), 1);
    EXPECT_EQ(value.compareTo(value), 0);
    EXPECT_TRUE(null == null);
    EXPECT_FALSE(null != null);
    EXPECT_TRUE(null <= null);
    EXPECT_TRUE(null >= null);
    EXPECT_FALSE(null < null);
    EXPECT_TRUE(null < value);
    EXPECT_TRUE(null <= value);
    EXPECT_TRUE(value > null);
    EXPECT_TRUE(value >= null);
    EXPECT_TRUE(null != value);
    EXPECT_FALSE(null == value);
    EXPECT_FALSE(value < null);
    EXPECT_FALSE(value <= null);
    EXPECT_FALSE(null > value);
}

TEST(DateTimeValues, NonNullValuesOrderAsTheHostSays) {
    EXPECT_EQ(Date(2021, 3, 5).compareTo(Date(2021, 3, 6)), -1);
    EXPECT_EQ(Interval(1, 0, 0).compareTo(Interval(-1, 0, 0)), 1);
    EXPECT_TRUE(DateTime(2021, 3, 5) < DateTime(2021, 3, 5, 0, 0, 1, DateTimeKind::Unspecified));
    // Kinds do not take part in date-time ordering.
    EXPECT_TRUE(DateTime(7LL, DateTimeKind::Utc) == DateTime(7LL, DateTimeKind::Local));
    // 10:00 at +01:00 is 09:00 UTC and so comes before 09:30 UTC, although its clock time is
    // later.
    EXPECT_EQ(DateTimeOffset(2021, 3, 5, 10, 0, 0, 60).compareTo(DateTimeOffset(2021, 3, 5, 9, 30, 0, 0)), -1);
}

TEST(TimeCompareTo, BringsAUtcTimeToLocalTimeFirst) {
    ZoneScope zone("CET-1");  // one hour east of UTC, no summer time
    // In this zone 10:00 UTC is 11:00 local, so compareTo finds the pair equal whichever side it
    // is called on.
    const Time utc(10, 0, 0, DateTimeKind::Utc);
    const Time local(11, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(utc.compareTo(local), 0);
    EXPECT_EQ(local.compareTo(utc), 0);
    // 10:30 UTC becomes 11:30 local, after 11:00; left unconverted it would come out before.
    EXPECT_EQ(Time(10, 30, 0, DateTimeKind::Utc).compareTo(local), 1);
    EXPECT_EQ(local.compareTo(Time(10, 30, 0, DateTimeKind::Utc)), -1);
    // Round midnight: 23:30 UTC is 00:30 here.
    EXPECT_EQ(Time(23, 30, 0, DateTimeKind::Utc).compareTo(Time(0, 30, 0, DateTimeKind::Local)), 0);
    // Unspecified times, and times of one kind, compare as they stand.
    EXPECT_EQ(utc.compareTo(Time(11, 0, 0, DateTimeKind::Unspecified)), -1);
    // With an Unspecified operand the UTC side stays at 10:00, so both are equal; a conversion
    // would have made it 11:00.
    EXPECT_EQ(Time(10, 0, 0, DateTimeKind::Unspecified).compareTo(utc), 0);
    // The operators never convert.
    EXPECT_TRUE(utc < local);
    // compareTo answered 0 for this same pair, so for times of different kinds it cannot stand in
    // for the operators, nor they for it.
    EXPECT_FALSE(utc == local);
}

TEST(DateTimeText, Forms) {
    // Date-times and times show milliseconds just when they are not zero; DateTimeOffset writes
    // them even at zero and leaves out a zero offset. An interval writes its days before a dot
    // when there are some, and its milliseconds without leading zeros, so 5 becomes .5. Parts
    // below a millisecond are dropped: 9999 ticks print as 00:00:00. Three interval arguments
    // start at hours and four at days.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {toText(Date(2021, 3, 5)), "2021-03-05"},
        {toText(Date(1, 1, 1)), "0001-01-01"},
        {toText(Time(7, 8, 9, DateTimeKind::Local)), "07:08:09"},
        {toText(Time(7, 8, 9, 10, DateTimeKind::Local)), "07:08:09.010"},
        {toText(Time(13, 5, 9, 20, 250, DateTimeKind::Local)), "13:05:09.020"},
        {toText(Time(0, 0, 0, 0, 900, DateTimeKind::Local)), "00:00:00"},
        {toText(DateTime(2021, 3, 5, 12, 30, 0, 0, DateTimeKind::Utc)), "2021-03-05T12:30:00"},
        {toText(DateTime(2021, 3, 5, 12, 30, 0, 1, DateTimeKind::Utc)), "2021-03-05T12:30:00.001"},
        {toText(DateTimeOffset(2021, 3, 5, 7, 8, 9, -330)), "2021-03-05T07:08:09.000-05:30"},
        {toText(DateTimeOffset(2021, 3, 5, 7, 8, 9, 0)), "2021-03-05T07:08:09.000"},
        {toText(DateTimeOffset(2021, 3, 5, 7, 8, 9, 840)), "2021-03-05T07:08:09.000+14:00"},
        {toText(DateTimeOffset(2021, 3, 5, 7, 8, 9, -30)), "2021-03-05T07:08:09.000-00:30"},
        {toText(Interval(1, 2, 3, 4, 5)), "1.02:03:04.5"},
        {toText(Interval(0, 0, 0, 0, 250)), "00:00:00.250"},
        {toText(Interval(1, 2, 0, 0, 5)), "1.02:00:00.5"},
        {toText(Interval(0, 1, 2, 3)), "01:02:03"},
        {toText(Interval::Zero), "00:00:00"},
        {toText(Interval(36000000LL)), "00:00:03.600"},
        {toText(Interval(9999LL)), "00:00:00"},
        {toText(Interval::MaxValue), "5000000.00:00:00"},
        {toText(Interval(1, 2, 3, 4, 5).negate()), "-1.02:03:04.5"},
        {toText(Interval(0, 0, 0, 0, -250)), "-00:00:00.250"},
        {toText(Interval(0, -90, 0)), "-01:30:00"},
        {toText(Interval::MinValue), "-5000000.00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(DateTimeText, OffsetForm) {
    char buffer[DateTimeTextCapacity];
    // The writer formats minutes beyond the range the constructor accepts. INT_MIN is the hard
    // case, because its positive counterpart does not fit an int: 2147483648 minutes are 35791394
    // hours and 8 minutes.
    const struct {
        int minutes;
        const char* expected;
    } cases[] = {{0, "+00:00"},        {60, "+01:00"},         {-330, "-05:30"},
                 {1080, "+18:00"},     {32767, "+546:07"},     {INT_MIN, "-35791394:08"}};
    for (const auto& c : cases) {
        const std::size_t length = writeOffsetText(c.minutes, buffer);
        EXPECT_STREQ(buffer, c.expected);
        // The returned length leaves out the terminating null character.
        EXPECT_EQ(length, std::strlen(c.expected));
    }
}

TEST(DateTimeText, WritesIntoTheCallersBufferAndString) {
    char buffer[DateTimeTextCapacity];
    // Filling the buffer first means a missing terminator would leave x characters after the text
    // and fail the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    const std::size_t length = writeText(DateTime::MaxValue, buffer);
    EXPECT_EQ(length, 23u);
    EXPECT_STREQ(buffer, "9999-12-31T23:59:59.999");

    // The longest forms fit the capacity.
    const DateTimeOffset widest(kaDateTimeOffset::fromStoredParts(DateTime::MaxValue.host(), -32768));
    // -32768 minutes is past the constructor's limit of 1080, so the value is built from stored
    // parts. It prints as -546:08, 7 characters after the 23 of the date-time.
    EXPECT_EQ(writeText(widest, buffer), 30u);
    EXPECT_STREQ(buffer, "9999-12-31T23:59:59.999-546:08");
    // One millisecond above the minimum keeps all seven day digits and adds the fraction: sign, 7
    // digits, dot and 12 characters of time make 21.
    EXPECT_EQ(writeText(Interval::MinValue + Interval(0, 0, 0, 0, 1), buffer), 21u);
    EXPECT_STREQ(buffer, "-4999999.23:59:59.999");

    // The opening bracket is there to show that appending keeps what the string already holds.
    std::string out = "[";
    appendText(out, Date(2021, 3, 5));
    out += ' ';
    appendText(out, Time(7, 8, 9, DateTimeKind::Utc));
    out += ' ';
    appendText(out, Interval(0, 0, 1));
    out += ' ';
    appendOffsetText(out, -330);
    out += ' ';
    appendText(out, DateTime(2021, 3, 5));
    out += ' ';
    appendText(out, DateTimeOffset(2021, 3, 5, 0, 0, 0, 60));
    EXPECT_EQ(out, "[2021-03-05 07:08:09 00:00:01 -05:30 2021-03-05T00:00:00 2021-03-05T00:00:00.000+01:00");
}

TEST(DateTimeNulls, OperationsThatNeedAValueReportNullValue) {
    // Each entry touches a null in its own way: reading a part, arithmetic with null on either
    // side, building from a null part, or formatting. All must raise the same error, not return a
    // made-up value.
    const std::function<void()> operations[] = {
        [] { Date().year(); },
        [] { Date().dayOfWeek(); },
        [] { Date().addDays(1); },
        [] { (void)(Date(2021, 3, 5) - Date()); },
        [] { (void)(Date(2021, 3, 5) + Interval::nullValue()); },
        [] { Time().hour(); },
        [] { Time().microsecond(); },
        [] { Time().addHours(1); },
        [] { DateTime().hour(); },
        [] { DateTime().date(); },
        [] { DateTime(Date(), Time(0u)); },
        [] { DateTimeOffset().year(); },
        [] { DateTimeOffset().addTicks(1); },
        [] { Interval::nullValue().days(); },
        [] { Interval::nullValue().totalSeconds(); },
        [] { Interval::nullValue().negate(); },
        [] { (void)(Interval::Zero + Interval::nullValue()); },
        [] { toText(Date()); },
        [] { toText(Time()); },
        [] { toText(DateTime()); },
        [] { toText(DateTimeOffset()); },
        [] { toText(Interval::nullValue()); },
        [] {
            // This record type has no way to express null, so converting a null date into it must
            // fail; the nullable record further down accepts it.
            d_Date record;
            Date().convert(record);
        },
    };
    int index = 0;
    for (const auto& operation : operations) {
        const auto failure = failureOf(operation);
        // The index is the entry's position in the list, the one clue to which lambda failed.
        EXPECT_EQ(failure.first, DataError::NullValue.number()) << index;
        EXPECT_EQ(failure.second, "NULL value.") << index;
        ++index;
    }
    // The nullable record takes a null value and gives it back.
    kaSQLnull_date nullable{};
    // Converting must set isNull, and building a Date from the record must give null again, so the
    // round trip loses nothing.
    Date().convert(nullable);
    EXPECT_TRUE(nullable.isNull);
    EXPECT_TRUE(Date(nullable).isNull());
}

TEST(DateTimeValues, OutOfRangeArgumentsRaise) {
    using vela::error::SupportErrorNumber;
    // Each case lies just past a limit or well outside it. 3652059 is one day after the last date,
    // and 1000 microseconds are refused rather than carried into a millisecond. For addTicks the
    // message names the sum, not the tick added, and for 29 February 2023 the upper limit is that
    // month's own length, 28.
    const struct {
        std::function<void()> operation;
        int number;
        const char* message;
    } cases[] = {
        {[] { Date(3652059u); }, SupportErrorNumber::OutOfRange,
         "Value 3652059 of date ticks is out of the range 0 to 3652058."},
        {[] { Time(12, 0, 0, 0, 1000, DateTimeKind::Local); }, SupportErrorNumber::OutOfRange,
         "Value 1000 of microsecond is out of the range 0 to 999."},
        {[] { Time(12, 0, 0, 0, -1, DateTimeKind::Local); }, SupportErrorNumber::OutOfRange,
         "Value -1 of microsecond is out of the range 0 to 999."},
        {[] { Interval(4320000000000000001LL); }, SupportErrorNumber::OutOfRange,
         "Value 4320000000000000001 of interval ticks is out of the range -4320000000000000000 to "
         "4320000000000000000."},
        {[] { DateTime::MaxValue.addTicks(1); }, SupportErrorNumber::OutOfRange,
         "Value 3155378976000000000 of date-time ticks is out of the range 0 to 3155378975999999999."},
        {[] { DateTimeOffset(0LL, 2000); }, SupportErrorNumber::OutOfRange,
         "Value 2000 of offset minutes is out of the range -1080 to 1080."},
        {[] { Date(2023, 2, 29); }, SupportErrorNumber::OutOfRange, "Value 29 of day is out of the range 1 to 28."},
    };
    for (const auto& c : cases) {
        const auto failure = failureOf(c.operation);
        EXPECT_EQ(failure.first, c.number) << failure.second;
        // The full text is compared, so rewording a message or changing how a limit is printed
        // breaks this test.
        EXPECT_EQ(failure.second, c.message);
    }
}

}  // namespace
