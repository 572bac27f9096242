/*
 * Exercises the value types for dates, times, date-times, offsets and intervals, from raw tick
 * numbers up to clock readings. Values are built from fields, ticks or foreign records, changed by
 * arithmetic, and read back as fields, ticks or stored bits. Tick sizes differ: a whole day in a
 * date, 0.1 ms in a time, 100 ns in a date-time or interval. Failing operations sit in a table of
 * lambdas that failureOf runs, handing back the error number and text. Tests that depend on the
 * local zone hold a ZoneScope while they run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <type_traits>

#include "vela/platform/DateTimeRecords.h"
#include "tests/platform/DateTimeTestSupport.h"
#include "vela/platform/Error.h"
#include "vela/platform/HostDate.h"
#include "vela/platform/HostDateTime.h"
#include "vela/platform/HostDateTimeOffset.h"
#include "vela/platform/HostInterval.h"
#include "vela/platform/HostTime.h"
#include "vela/platform/HostTimeZone.h"

namespace {

using vela::error::Exception;
using vela::error::SupportErrorNumber;

// The sizes are part of the contract: adding a field or a virtual function to one of these types
// stops the build here instead of silently changing its layout.
static_assert(sizeof(kaDate) == 4 && sizeof(kaTime) == 4 && sizeof(kaDateTime) == 8 &&
              sizeof(kaDateTimeOffset) == 16 && sizeof(kaInterval) == 8);
// Trivial copyability is what makes a plain memcpy of a value legal, as the byte check on
// kaDateTimeOffset does further down.
static_assert(std::is_trivially_copyable_v<kaDate> && std::is_trivially_copyable_v<kaTime> &&
              std::is_trivially_copyable_v<kaDateTime> && std::is_trivially_copyable_v<kaDateTimeOffset> &&
              std::is_trivially_copyable_v<kaInterval>);
static_assert(std::is_standard_layout_v<kaDateTimeOffset>);

using date_time_test::failureOf;
using date_time_test::ZoneScope;

// The century years carry the weight here: 1900 divides by 100 but not by 400 and is a common
// year, while 2000 divides by 400 and is a leap year.
TEST(HostCalendar, LeapYearsFollowTheGregorianRule) {
    const struct {
        int year;
        bool leap;
    } cases[] = {{1, false}, {4, true}, {100, false}, {400, true}, {1900, false},
                 {2000, true}, {2023, false}, {2024, true}, {9996, true}, {9999, false}};
    for (const auto& c : cases) EXPECT_EQ(kaDate::isLeapYear(c.year), c.leap) << c.year;
}

TEST(HostCalendar, DaysInMonth) {
    const struct {
        int year, month, days;
    } cases[] = {{2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
                 {2023, 4, 30}, {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30}, {2023, 12, 31}};
    for (const auto& c : cases) EXPECT_EQ(kaDate::daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

// A date's ticks count days from 0001-01-01 as day 0. The stored value is that count shifted left
// by one, so a valid date has a clear lowest bit: day 3652058 is stored as 7304116.
TEST(HostCalendar, DayNumbersAnchorAtYearOne) {
    EXPECT_EQ(kaDate(1, 1, 1).ticks(), 0u);
    EXPECT_EQ(kaDate(1, 1, 1).storedValue(), 0u);
    EXPECT_EQ(kaDate(1970, 1, 1).ticks(), 719162u);
    EXPECT_EQ(kaDate(2000, 3, 1).ticks(), 730179u);
    EXPECT_EQ(kaDate(9999, 12, 31).ticks(), kaDate::MaxTicks);
    EXPECT_EQ(kaDate(9999, 12, 31).storedValue(), 3652058u << 1);
}

TEST(HostCalendar, EveryDayRoundTripsThroughItsFields) {
    // Walks the whole calendar: each day's fields must name the next day after
    // the previous one's, and rebuild the same day number.
    int year = 1, month = 1, day = 1;
    // Starts with the length of January. The length is looked up again only when the month
    // changes, which keeps the walk over 3652059 days cheap.
    int monthLength = 31;
    for (unsigned ticks = 0; ticks <= kaDate::MaxTicks; ++ticks) {
        d_Date fields{};
        kaDate::fromTicks(ticks).convert(fields);
        // FAIL leaves the test at the first wrong day, so one broken rule does not print a message
        // for millions of days that follow it.
        if (fields.year != year || fields.month != month || fields.day != day)
            FAIL() << ticks << " reads " << fields.year << "-" << fields.month << "-" << fields.day;
        if (kaDate(fields).ticks() != ticks) FAIL() << ticks << " does not round-trip";
        if (++day > monthLength) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
            // After 9999-12-31 the walk stands at year 10000, which is outside the calendar, so
            // the month length must not be asked for then.
            if (year <= 9999) monthLength = kaDate::daysInMonth(year, month);
        }
    }
    // Reaching year 10000 proves that MaxTicks is exactly the last day: a smaller limit would
    // leave the loop with the year still at 9999.
    EXPECT_EQ(year, 10000);
}

TEST(HostCalendar, DayOfYear) {
    EXPECT_EQ(kaDate(2024, 1, 1).dayOfYear(), 1);
    // 31 days of January and 29 of February come first, so 1 March is day 61 in a leap year and
    // day 60 in a common one.
    EXPECT_EQ(kaDate(2024, 3, 1).dayOfYear(), 61);
    EXPECT_EQ(kaDate(2023, 3, 1).dayOfYear(), 60);
    EXPECT_EQ(kaDate(2024, 12, 31).dayOfYear(), 366);
    EXPECT_EQ(kaDateTime(2023, 12, 31, 23, 0, 0, kaKind::Utc).dayOfYear(), 365);
}

// Month arithmetic moves the year and month first and then cuts the day down to the length of the
// month it lands in. 31 August 2023 plus 6 months aims at 31 February 2024 and gives the 29th. The
// largest step, 119987 months, is 9998 years of 12 months plus 11, from January of year 1 to
// December 9999.
TEST(HostCalendar, AddingMonthsAtMonthEndKeepsTheLastDay) {
    const struct {
        kaDate from;
        int months;
        kaDate to;
    } cases[] = {
        {kaDate(2024, 1, 31), 1, kaDate(2024, 2, 29)},  {kaDate(2023, 1, 31), 1, kaDate(2023, 2, 28)},
        {kaDate(2023, 3, 31), -1, kaDate(2023, 2, 28)}, {kaDate(2023, 5, 31), 1, kaDate(2023, 6, 30)},
        {kaDate(2023, 12, 15), 1, kaDate(2024, 1, 15)}, {kaDate(2024, 1, 15), -13, kaDate(2022, 12, 15)},
        {kaDate(2023, 8, 31), 6, kaDate(2024, 2, 29)},  {kaDate(1, 1, 1), 119987, kaDate(9999, 12, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.from.addMonths(c.months), c.to) << c.from.year() << "-" << c.from.month() << "+" << c.months;

    EXPECT_EQ(kaDate(2024, 2, 29).addYears(1), kaDate(2025, 2, 28));
    // Four years on is again a leap year, so 29 February survives; one year on it has to fall back
    // to the 28th.
    EXPECT_EQ(kaDate(2024, 2, 29).addYears(4), kaDate(2028, 2, 29));
    // The time of day and the kind must pass through the month step untouched, even when the day
    // is cut from 31 to 29.
    const kaDateTime evening(2024, 1, 31, 18, 45, 30, 250, kaKind::Local);
    EXPECT_EQ(evening.addMonths(1), kaDateTime(2024, 2, 29, 18, 45, 30, 250, kaKind::Local));
    EXPECT_EQ(evening.addMonths(1).kind(), kaKind::Local);
}

// Each row names an operation that must raise, with the number and usually the exact text. The
// limits follow from the tick sizes: a day has 86400 seconds of 10000 time ticks, so 863999999 is
// the last one, and 3652059 days of 864000000000 date-time ticks put the first invalid value at
// 3155378976000000000. A bad number is OutOfRange, while a null, a non-finite amount or an unknown
// kaKind is InvalidArgument.
TEST(HostCalendar, OutOfRangeFieldsAndResultsRaiseAndNeverWrap) {
    const int OutOfRange = SupportErrorNumber::OutOfRange;
    const int InvalidArgument = SupportErrorNumber::InvalidArgument;
    const struct {
        const char* what;
        // The operation is wrapped so that it runs only when failureOf calls it; evaluated
        // directly, it would throw while the table is still being built.
        std::function<void()> operation;
        int number;
        // Null where the exact text is not pinned down, as for 1e300 days; the error number is
        // still checked.
        const char* message;
    } cases[] = {
        {"month 13", [] { kaDate(2023, 13, 1); }, OutOfRange, "Value 13 of month is out of the range 1 to 12."},
        {"month 0", [] { kaDate(2023, 0, 1); }, OutOfRange, "Value 0 of month is out of the range 1 to 12."},
        {"30 February", [] { kaDate(2023, 2, 30); }, OutOfRange, "Value 30 of day is out of the range 1 to 28."},
        {"30 February, leap", [] { kaDate(2024, 2, 30); }, OutOfRange,
         "Value 30 of day is out of the range 1 to 29."},
        {"31 April", [] { kaDateTime(2023, 4, 31); }, OutOfRange, "Value 31 of day is out of the range 1 to 30."},
        {"year 0", [] { kaDate(0, 1, 1); }, OutOfRange, "Value 0 of year is out of the range 1 to 9999."},
        {"year 10000", [] { kaDate(10000, 1, 1); }, OutOfRange,
         "Value 10000 of year is out of the range 1 to 9999."},
        {"hour 24", [] { kaTime(24, 0, 0, kaKind::Utc); }, OutOfRange,
         "Value 24 of hour is out of the range 0 to 23."},
        {"minute 60", [] { kaDateTime(2023, 1, 1, 0, 60, 0, kaKind::Utc); }, OutOfRange,
         "Value 60 of minute is out of the range 0 to 59."},
        {"second 60", [] { kaTime(23, 59, 60, kaKind::Local); }, OutOfRange,
         "Value 60 of second is out of the range 0 to 59."},
        {"millisecond 1000", [] { kaTime(0, 0, 0, 1000, kaKind::Local); }, OutOfRange,
         "Value 1000 of millisecond is out of the range 0 to 999."},
        {"time ticks", [] { kaTime(864000000u); }, OutOfRange,
         "Value 864000000 of time ticks is out of the range 0 to 863999999."},
        {"date ticks", [] { kaDate::fromTicks(3652059u); }, OutOfRange,
         "Value 3652059 of date ticks is out of the range 0 to 3652058."},
        {"day after 9999-12-31", [] { kaDate(9999, 12, 31).addDays(1); }, OutOfRange,
         "Value 3652059 of date ticks is out of the range 0 to 3652058."},
        {"day before 0001-01-01", [] { kaDate(1, 1, 1).addDays(-1); }, OutOfRange,
         "Value -1 of date ticks is out of the range 0 to 3652058."},
        {"month after 9999-12", [] { kaDate(9999, 12, 1).addMonths(1); }, OutOfRange,
         "Value 10000 of year is out of the range 1 to 9999."},
        {"year before 1", [] { kaDateTime(1, 6, 1).addYears(-1); }, OutOfRange,
         "Value 0 of year is out of the range 1 to 9999."},
        {"second after the last", [] { kaDateTime(9999, 12, 31, 23, 59, 59, kaKind::Utc).addSeconds(1); },
         OutOfRange, "Value 3155378976000000000 of date-time ticks is out of the range 0 to 3155378975999999999."},
        {"interval before the first", [] { kaDateTime(1, 1, 1) - kaInterval::fromTicks(1); }, OutOfRange,
         "Value -1 of date-time ticks is out of the range 0 to 3155378975999999999."},
        {"huge amount", [] { kaDateTime(2000, 1, 1).addDays(1e300); }, OutOfRange, nullptr},
        // A time goes round midnight, but no further than a tick count
        // reaches: the amount is not clamped and wrapped into any time.
        {"huge hours on a time", [] { kaTime(1, 0, 0, kaKind::Utc).addHours(1e27); }, OutOfRange, nullptr},
        {"huge milliseconds on a time", [] { kaTime(1, 0, 0, kaKind::Utc).addMilliseconds(1e300); }, OutOfRange,
         nullptr},
        {"negative huge minutes on a time", [] { kaTime(1, 0, 0, kaKind::Utc).addMinutes(-1e20); }, OutOfRange,
         nullptr},
        {"NaN days", [] { kaDateTime(2000, 1, 1).addDays(std::nan("")); }, InvalidArgument,
         "Invalid argument days: bad amount (not a finite number)."},
        {"infinite hours", [] { kaTime(1, 0, 0, kaKind::Utc).addHours(HUGE_VAL); }, InvalidArgument,
         "Invalid argument hours: bad amount (not a finite number)."},
        {"kind 4", [] { kaTime(0u, kaKind(4)); }, InvalidArgument, "Invalid argument kind: bad date-time kind."},
        {"kind number 4", [] { kaDateTime(0LL, 4); }, OutOfRange, "Value 4 of kind is out of the range 0 to 3."},
        {"interval days", [] { kaInterval::fromDays(6e6); }, OutOfRange,
         "Value 6000000 of days is out of the range -5000000 to 5000000."},
        {"interval parts", [] { kaInterval(2147483647, 0, 0, 0); }, OutOfRange, nullptr},
        {"interval sum", [] { kaInterval::fromTicks(kaInterval::MaxTicks) + kaInterval::fromTicks(1); }, OutOfRange,
         "Value 4320000000000000001 of interval ticks is out of the range -4320000000000000000 to "
         "4320000000000000000."},
        {"offset minutes", [] { kaDateTimeOffset(2023, 1, 1, 0, 0, 0, 1081); }, OutOfRange,
         "Value 1081 of offset minutes is out of the range -1080 to 1080."},
        {"offset seconds", [] { kaDateTimeOffset(0LL, kaInterval(0, 0, 30)); }, InvalidArgument,
         "Invalid argument offset: bad offset (not a whole number of minutes)."},
        {"year of null", [] { kaDate().year(); }, InvalidArgument, "Invalid argument date: bad null value."},
        {"null time plus", [] { kaTime() + kaInterval(); }, InvalidArgument, "Invalid argument time: bad null value."},
        {"null into a plain record",
         [] {
             d_Timestamp record;
             // d_Timestamp has no null flag to set, so converting a null value must raise rather
             // than write fields that look like a date.
             kaDateTime().convert(record);
         },
         InvalidArgument, "Invalid argument dateTime: bad null value."},
        {"SQL month 13", [] { kaDate(kaSQLdate{2023, 13, 1}); }, OutOfRange,
         "Value 13 of month is out of the range 1 to 12."},
        {"binding nano", [] { kaDateTime(kajTimestamp{0, 1000000000, 0}); }, OutOfRange,
         "Value 1000000000 of nano is out of the range 0 to 999999999."},
        {"binding epoch day", [] { kaDate(kajDate{-719163}); }, OutOfRange,
         "Value -719163 of epoch day is out of the range -719162 to 2932896."},
    };
    for (const auto& c : cases) {
        const auto failure = failureOf(c.operation);
        EXPECT_EQ(failure.first, c.number) << c.what << ": " << failure.second;
        if (c.message) {
            EXPECT_EQ(failure.second, c.message) << c.what;
        }
    }
}

// Null is a reserved stored value that no valid value can produce. If a limit were raised or the
// bit layout changed so that the two met, a real value would read as null.
TEST(HostCalendar, NullValuesCannotBeValidStoredValues) {
    EXPECT_EQ(kaDate().storedValue(), kaDate::smNullTicksValue);
    EXPECT_EQ(kaTime().storedValue(), kaTime::smNullTicksValue);
    EXPECT_EQ(kaDateTime().storedValue(), kaDateTime::smNullTicksValue);
    EXPECT_EQ(kaInterval::null().storedValue(), kaInterval::smNullTicksValue);
    // A default interval is zero, unlike the other types, whose default is null; a null interval
    // has to be asked for with null().
    EXPECT_EQ(kaInterval().storedValue(), 0);
    // Beyond the largest value that each type can hold, with any kind bits.
    EXPECT_GT(kaDate::smNullTicksValue >> 1, kaDate::MaxTicks);
    // Valid dates are stored with a clear lowest bit, so a set one alone already tells null apart
    // from them.
    EXPECT_NE(kaDate::smNullTicksValue & 1u, 0u);
    // Shifting by two drops the kind bits, so the comparison is between pure tick counts and holds
    // whatever kind is stored.
    EXPECT_GT(kaTime::smNullTicksValue >> 2, kaTime::MaxTicks);
    EXPECT_GT((long long)(kaDateTime::smNullTicksValue >> 2), kaDateTime::MaxTicks);
    // Even half of the null value lies below the smallest interval of -4320000000000000000 ticks,
    // so null keeps clear of the range by a wide margin.
    EXPECT_LT(kaInterval::smNullTicksValue / 2, kaInterval::MinTicks);

    // Null orders first and equals only null.
    EXPECT_TRUE(kaDate() < kaDate(1, 1, 1));
    EXPECT_TRUE(kaTime() < kaTime(0u));
    EXPECT_TRUE(kaDateTime() < kaDateTime(0LL, kaKind::Utc));
    EXPECT_TRUE(kaInterval::null() < kaInterval::fromTicks(kaInterval::MinTicks));
    // 1080 minutes is the largest offset accepted, here paired with tick 0; null must still come
    // before this extreme value.
    EXPECT_TRUE(kaDateTimeOffset() < kaDateTimeOffset(0LL, kaInterval(0, 1080, 0)));
    EXPECT_TRUE(kaDate() == kaDate());
    EXPECT_FALSE(kaTime() == kaTime(0u));
}

// Time arithmetic works modulo one day. 23:00 plus 49 hours is 72 hours, which leaves 0:00 after
// whole days are dropped, and 0:30 minus 90 minutes goes back round to 23:00 rather than below
// zero.
TEST(HostCalendar, TimesGoRoundMidnightKeepingTheKind) {
    const kaTime late(23, 0, 0, kaKind::Local);
    EXPECT_EQ(late.addHours(2), kaTime(1, 0, 0, kaKind::Local));
    EXPECT_EQ(late.addHours(2).kind(), kaKind::Local);
    EXPECT_EQ(kaTime(0, 30, 0, kaKind::Utc).addMinutes(-90), kaTime(23, 0, 0, kaKind::Utc));
    EXPECT_EQ(late.addHours(49), kaTime(0, 0, 0, kaKind::Local));
    // As many days as a tick count reaches still go round midnight.
    const double wholeDaysOfHours = 24.0 * 1000000000.0;  // 10^9 days, within 64-bit ticks
    EXPECT_EQ(late.addHours(wholeDaysOfHours), late);
    // The cast makes the count a signed 64-bit number before the minus applies; negating an
    // unsigned count would give a large positive one.
    EXPECT_EQ(late.addTicks(-(long long)kaTime::TicksPerDay * 3), late);
    // The interval is one day and one hour. The day has no effect on a time, so only the hour
    // moves 23:00 to midnight.
    EXPECT_EQ(late + kaInterval(1, 1, 0, 0), kaTime(0, 0, 0, kaKind::Local));
    EXPECT_EQ(kaTime(1, 0, 0, kaKind::Utc) - kaInterval(2, 0, 0), kaTime(23, 0, 0, kaKind::Utc));
    // Subtracting two times does not go round midnight: 1:00 minus 3:00 is minus two hours, not
    // 22. The kinds differ here and cause no zone conversion.
    EXPECT_EQ((kaTime(1, 0, 0, kaKind::Utc) - kaTime(3, 0, 0, kaKind::Local)).ticks(), -2 * kaInterval::TicksPerHour);
    // A time tick is 0.1 ms, so 1.5 ms is 15 ticks; the fraction of the amount must not be lost
    // before scaling.
    EXPECT_EQ(kaTime(0u).addMilliseconds(1.5).ticks(), 15u);
}

TEST(HostCalendar, DateTimesAddAndSubtract) {
    const kaDateTime start(2023, 12, 31, 23, 30, 0, kaKind::Utc);
    EXPECT_EQ(start.addMinutes(45), kaDateTime(2024, 1, 1, 0, 15, 0, kaKind::Utc));
    EXPECT_EQ(start.addDays(0.5), kaDateTime(2024, 1, 1, 11, 30, 0, kaKind::Utc));
    // A date-time tick is 100 ns, so half a millisecond is 5000 ticks, against 5 ticks in a time.
    EXPECT_EQ(start.addMilliseconds(-0.5).ticks(), start.ticks() - 5000);
    EXPECT_EQ(start.addTicks(7).ticks(), start.ticks() + 7);
    EXPECT_EQ(start.addDays(1).kind(), kaKind::Utc);
    EXPECT_EQ((kaDateTime(2024, 3, 1) - kaDateTime(2024, 2, 1)).ticks(), 29 * kaInterval::TicksPerDay);
    EXPECT_EQ(kaDateTime(2024, 3, 1) + kaInterval(-1, 0, 0, 0), kaDateTime(2024, 2, 29));
    // A date takes whole days of an interval and drops the rest: 47 hours count as one day, both
    // forward here and backward below, where rounding down would have given 28 February.
    EXPECT_EQ(kaDate(2024, 3, 1) + kaInterval(1, 23, 0, 0), kaDate(2024, 3, 2));
    EXPECT_EQ(kaDate(2024, 3, 1) - kaInterval(1, 23, 0, 0), kaDate(2024, 2, 29));
    // The span from 1 March 2023 to 1 March 2024 includes 29 February 2024, hence 366 days.
    EXPECT_EQ((kaDate(2024, 3, 1) - kaDate(2023, 3, 1)).ticks(), 366 * kaInterval::TicksPerDay);
    EXPECT_EQ(kaDateTime(kaDate(2024, 3, 1), kaTime(12, 0, 0, kaKind::Local)),
              kaDateTime(2024, 3, 1, 12, 0, 0, kaKind::Local));
    // A date-time made from a time alone lies on day 0, 0001-01-01, so its ticks are just the
    // twelve hours, rescaled from time ticks to the finer 100 ns ticks.
    EXPECT_EQ(kaDateTime(kaTime(12, 0, 0, kaKind::Utc)).ticks(), 12 * kaInterval::TicksPerHour);
    EXPECT_EQ(kaDateTime(kaTime(12, 0, 0, kaKind::Utc)).kind(), kaKind::Utc);
    EXPECT_EQ(kaDateTime(2024, 3, 1, 12, 34, 56, 789, kaKind::Utc).timeOfDay(), kaTime(12, 34, 56, 789, kaKind::Utc));
}

// The two lowest stored bits hold the kind and the ticks sit above them: 5 ticks with Local is 5 *
// 4 + 1 = 21, and 7 ticks with Utc is 7 * 4 + 2 = 30.
TEST(HostCalendar, KindBitsAreKeptAndRead) {
    EXPECT_EQ(kaDateTime(5LL, kaKind::Local).storedValue(), (5ull << 2) | 1u);
    EXPECT_EQ(kaDateTime(5LL, 2).kind(), kaKind::Utc);
    // Kind number 3 is accepted and kept in the stored bits, yet kind() reports it as Unspecified,
    // so code that needs the raw bits must read storedValue().
    EXPECT_EQ(kaDateTime(5LL, 3).storedValue() & 3u, 3u);
    EXPECT_EQ(kaDateTime(5LL, 3).kind(), kaKind::Unspecified);
    EXPECT_EQ(kaTime(7u, kaKind::Utc).storedValue(), (7u << 2) | 2u);
    EXPECT_EQ(kaTime().kind(), kaKind::Unspecified);
}

TEST(HostRecords, DatesRoundTrip) {
    const kaDate date(2024, 2, 29);
    d_Date odmg{};
    date.convert(odmg);
    EXPECT_EQ(odmg.year, 2024);
    EXPECT_EQ(odmg.month, 2);
    EXPECT_EQ(odmg.day, 29);
    EXPECT_EQ(kaDate(odmg), date);

    kaSQLdate sql{};
    date.convert(sql);
    EXPECT_EQ(sql.year, 2024);
    EXPECT_EQ(kaDate(sql), date);

    kaSQLnull_date nullable{};
    date.convert(nullable);
    EXPECT_FALSE(nullable.isNull);
    EXPECT_EQ(kaDate(nullable), date);
    // The record still holds 29 February from above, so this also checks that writing null clears
    // the old fields as well as setting the flag.
    kaDate().convert(nullable);
    EXPECT_TRUE(nullable.isNull);
    EXPECT_EQ(nullable.value.month, 0);
    EXPECT_TRUE(kaDate(nullable).isNull());

    kajDate binding{};
    kaDate(1970, 1, 1).convert(binding);
    EXPECT_EQ(binding.epochDay, 0);
    kaDate(1, 1, 1).convert(binding);
    // The binding counts days from 1970-01-01, which is day 719162 of the calendar, so the first
    // day is -719162 and the last is 3652058 - 719162 = 2932896.
    EXPECT_EQ(binding.epochDay, -719162);
    EXPECT_EQ(kaDate(kajDate{19782}), kaDate(2024, 2, 29));
    EXPECT_EQ(kaDate(kajDate{2932896}), kaDate(9999, 12, 31));
}

TEST(HostRecords, TimesRoundTripToTheirTick) {
    const kaTime time(13, 5, 9, 20, kaKind::Local);
    // Three ticks add 0.3 ms, a part finer than a millisecond, so a conversion that went through
    // milliseconds would lose it and fail below.
    const kaTime fine = time.addTicks(3);  // 13:05:09.0203

    d_Time odmg{};
    fine.convert(odmg);
    EXPECT_EQ(odmg.hour, 13);
    EXPECT_EQ(odmg.minute, 5);
    EXPECT_EQ(odmg.second, 9);
    EXPECT_EQ(odmg.microsecond, 20300);
    EXPECT_EQ(kaTime(odmg).ticks(), fine.ticks());
    // The record has no place for the kind, so Local is lost on the way and the value comes back
    // Unspecified; that is why the round trips compare ticks.
    EXPECT_EQ(kaTime(odmg).kind(), kaKind::Unspecified);
    EXPECT_EQ(kaTime(d_Time{0, 0, 0, 0, 123456}).ticks(), 1234u);  // finer than a tick: cut off

    kaSQLtime sql{};
    fine.convert(sql);
    EXPECT_EQ(sql.fraction, 20300000u);
    EXPECT_EQ(kaTime(sql).ticks(), fine.ticks());

    kaSQLnull_time nullable{};
    kaTime().convert(nullable);
    EXPECT_TRUE(nullable.isNull);
    EXPECT_TRUE(kaTime(nullable).isNull());
    // Reuses the record that was just null: a real value must also clear the flag, or reading it
    // back would give null.
    fine.convert(nullable);
    EXPECT_EQ(kaTime(nullable).ticks(), fine.ticks());

    kajTime binding{};
    fine.convert(binding);
    // 13:05:09 is 47109 seconds of the day, and 0.0203 seconds add 20300000 nanoseconds.
    EXPECT_EQ(binding.nanoOfDay, 47109020300000LL);
    EXPECT_EQ(kaTime(binding).ticks(), fine.ticks());
}

TEST(HostRecords, DateTimesRoundTrip) {
    // 10 ms plus 1234 ticks of 100 ns is 10123400 ns, so the value uses digits down to the last
    // tick and shows a conversion that rounds.
    const kaDateTime value = kaDateTime(2021, 3, 5, 7, 8, 9, 10, kaKind::Utc).addTicks(1234);

    d_Timestamp odmg{};
    value.convert(odmg);
    EXPECT_EQ(odmg.year, 2021);
    EXPECT_EQ(odmg.second, 9);
    EXPECT_EQ(odmg.nanosecond, 10123400);
    EXPECT_EQ(kaDateTime(odmg).ticks(), value.ticks());

    kaSQLtimestamp sql{};
    value.convert(sql);
    EXPECT_EQ(sql.month, 3);
    EXPECT_EQ(sql.fraction, 10123400u);
    EXPECT_EQ(kaDateTime(sql).ticks(), value.ticks());

    kaSQLnull_timestamp nullable{};
    value.convert(nullable);
    EXPECT_FALSE(nullable.isNull);
    EXPECT_EQ(kaDateTime(nullable).ticks(), value.ticks());
    kaDateTime().convert(nullable);
    EXPECT_TRUE(nullable.isNull);
    EXPECT_TRUE(kaDateTime(nullable).isNull());

    kajTimestamp binding{};
    value.convert(binding);
    EXPECT_EQ(kaDateTime(binding).ticks(), value.ticks());
    // Before 1970 the seconds go negative and the nanoseconds stay positive.
    kaDateTime(1969, 12, 31, 23, 59, 59, 500, kaKind::Utc).convert(binding);
    EXPECT_EQ(binding.epochSecond, -1);
    EXPECT_EQ(binding.nano, 500000000);
    // Day 0 lies 719162 days of 86400 seconds before 1970, which gives -62135596800 seconds.
    EXPECT_EQ(kaDateTime(kajTimestamp{-62135596800LL, 0, 0}).ticks(), 0);
}

// A negative interval carries the minus sign in each field of its record, not in the days alone,
// so the fields add up to the same total when they are read back.
TEST(HostRecords, IntervalsRoundTripWithTheirSign) {
    const kaInterval negative = kaInterval(1, 2, 3, 4, 5).negate();
    d_Interval record{};
    negative.convert(record);
    EXPECT_EQ(record.days, -1);
    EXPECT_EQ(record.hours, -2);
    EXPECT_EQ(record.minutes, -3);
    EXPECT_EQ(record.seconds, -4);
    EXPECT_EQ(record.nanoseconds, -5000000);
    EXPECT_EQ(kaInterval(record), negative);
    // Fields may exceed their usual range when read from a record: 90 minutes are simply summed
    // into one hour and thirty minutes.
    EXPECT_EQ(kaInterval(d_Interval{0, 0, 90, 0, 0, 0}), kaInterval(1, 30, 0));
    // The limits are symmetric about zero, so the smallest interval can be made positive without
    // overflow.
    EXPECT_EQ(kaInterval::fromTicks(kaInterval::MinTicks).duration().ticks(), kaInterval::MaxTicks);
}

TEST(HostTimeZone, OffsetFollowsTheZoneSetAtRunTime) {
    {
        // Zone strings of this form count hours west of Greenwich as positive, so -5:30 means east
        // and yields +330, while EST5 yields -300. The braces end one scope before the next zone
        // is set.
        ZoneScope zone("IST-5:30");
        EXPECT_EQ(kasTimeZoneMinutesEast(), 330);
    }
    {
        ZoneScope zone("EST5");
        EXPECT_EQ(kasTimeZoneMinutesEast(), -300);
    }
    ZoneScope zone("UTC0");
    EXPECT_EQ(kasTimeZoneMinutesEast(), 0);
}

TEST(HostTimeZone, LocalReadingsTakeTheOffsetInForceOnTheirDate) {
    // Summer time runs from the last Sunday of March to the last Sunday of October. July must give
    // 120 and January 60 whatever the day of the test run, so the offset has to come from the
    // value's own date.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(kaDateTimeOffset(kaDateTime(2021, 7, 1, 12, 0, 0, kaKind::Local)).offsetMinutes(), 120);
    EXPECT_EQ(kaDateTimeOffset(kaDateTime(2021, 1, 1, 12, 0, 0, kaKind::Local)).offsetMinutes(), 60);
    // A Utc reading takes offset 0 even though the zone is an hour or two ahead.
    EXPECT_EQ(kaDateTimeOffset(kaDateTime(2021, 7, 1, 12, 0, 0, kaKind::Utc)).offsetMinutes(), 0);
}

TEST(HostTimeZone, ClockReadingsCarryTheirKind) {
    ZoneScope zone("IST-5:30");
    // UTC is read first, so the time that passes between the two calls can only add to the 330
    // minutes.
    const kaDateTime utc = kaDateTime::utcNow();
    const kaDateTime local = kaDateTime::now();
    EXPECT_EQ(utc.kind(), kaKind::Utc);
    EXPECT_EQ(local.kind(), kaKind::Local);
    // Read a moment apart; 330 minutes of zone offset, give or take a minute.
    EXPECT_NEAR(double((local - utc).ticks()) / double(kaInterval::TicksPerMinute), 330.0, 1.0);

    const kaDateTime today = kaDateTime::today();
    EXPECT_EQ(today.ticks() % kaInterval::TicksPerDay, 0);
    EXPECT_EQ(today.kind(), kaKind::Local);
    EXPECT_LE((kaDateTime::now() - today).ticks(), kaInterval::TicksPerDay);
    EXPECT_EQ(kaDate::today().ticks(), unsigned(today.ticks() / kaInterval::TicksPerDay));
    EXPECT_EQ(kaTime::now().kind(), kaKind::Local);
    EXPECT_EQ(kaTime::utcNow().kind(), kaKind::Utc);
    const kaDateTimeOffset offsetNow = kaDateTimeOffset::now();
    EXPECT_EQ(offsetNow.offsetMinutes(), 330);
    // The difference is taken between instants, so the 330 minutes of offset cancel out and only
    // the short time between the two readings is left, with a minute allowed.
    EXPECT_LE(std::llabs((offsetNow - kaDateTimeOffset::utcNow()).ticks()), 60 * kaInterval::TicksPerSecond);
}

// 10:00 at +60 minutes and 9:00 at 0 are the same instant and compare equal, although their fields
// differ. hour() reads the local clock, while utcTicks() takes the offset off first.
TEST(HostDateTimeOffset, ComparesAsInstantsAndKeepsItsBytesClean) {
    const kaDateTimeOffset berlin(2021, 3, 5, 10, 0, 0, 60);
    const kaDateTimeOffset london(2021, 3, 5, 9, 0, 0, 0);
    EXPECT_TRUE(berlin == london);
    EXPECT_TRUE(kaDateTimeOffset(2021, 3, 5, 10, 0, 0, 0) > berlin);
    EXPECT_EQ((kaDateTimeOffset(2021, 3, 5, 10, 0, 0, 0) - berlin).ticks(), kaInterval::TicksPerHour);
    EXPECT_EQ(berlin.hour(), 10);
    EXPECT_EQ(berlin.utcTicks(), london.ticks());
    EXPECT_EQ(berlin.addMonths(1).offsetMinutes(), 60);

    // Bytes 8 and 9 hold the offset in minutes as a 16-bit number. The six bytes after it carry no
    // data and must be zero, or copies of the raw bytes would contain leftover memory.
    unsigned char bytes[16];
    std::memcpy(bytes, &berlin, sizeof bytes);
    std::int16_t offset;
    std::memcpy(&offset, bytes + 8, sizeof offset);
    EXPECT_EQ(offset, 60);
    for (int i = 10; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

}  // namespace
