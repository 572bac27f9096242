// The proleptic Gregorian calendar and the system clock, as the host date and
// time types use them.
//
// A date is counted as a day number, 0 being 0001-01-01 and 3652058 being
// 9999-12-31. Every function that takes calendar fields checks them and raises
// vela::error::Error::outOfRange naming the field ("year", "month", "day",
// ...); no field is ever carried into the next month or year. This header is
// internal to the library: its functions are not exported, and the civil
// arithmetic behind it stays out of every public header.
#pragma once

#include "vela/platform/HostDateTimeKind.h"

namespace vela {
namespace calendar {

constexpr int MinYear = 1;
constexpr int MaxYear = 9999;
constexpr long long MaxDayNumber = 3652058;
// Day number of 1970-01-01, the epoch of the C library and of the bindings.
constexpr long long UnixEpochDayNumber = 719162;

struct CivilDate {
    int year;
    int month;
    int day;
};

// Raises Error::outOfRange(value, min, max, name) unless min <= value <= max.
void checkField(long long value, long long min, long long max, const char* name);

// Raise Error::outOfRange for a year outside 1..9999 or a month outside 1..12.
bool isLeapYear(int year);
int daysInMonth(int year, int month);

// The day number of a date given by its fields; raises on any field out of
// range, the day checked against the length of its month.
long long dayNumberOf(int year, int month, int day);

// The fields and the day within the year (1..366) of a day number; raise
// Error::outOfRange ("date ticks") unless it is in 0..MaxDayNumber.
CivilDate civilDateOf(long long dayNumber);
int dayOfYearOf(long long dayNumber);

// Calendar months (or years) added to a date; a day past the end of the new
// month becomes its last day (31 January plus one month is 28 or 29
// February). Raises Error::outOfRange ("year") when the result leaves 1..9999.
long long addMonthsToDayNumber(long long dayNumber, long long months);
long long addYearsToDayNumber(long long dayNumber, long long years);

// Raises Error::invalidArgument("kind", "date-time kind") for a kind number
// that does not fit the two kind bits.
void checkKind(kaKind kind);

// Raises Error::invalidArgument(operand, "null value"): an operation that
// needs a value was given a null one.
[[noreturn]] void raiseNull(const char* operand);

// Raises Error::invalidArgument(name, "amount (not a finite number)") for an
// infinite or NaN amount.
void checkFinite(double amount, const char* name);

// The system clock as 100-nanosecond ticks since 0001-01-01 00:00 UTC, and
// the offset of the local zone at that instant in minutes east of UTC.
struct ClockReading {
    long long utcTicks;
    int localOffsetMinutes;
};
ClockReading readClock();

// The local zone's offset, in minutes east of UTC, at the local clock reading
// given as 100-nanosecond ticks since 0001-01-01 00:00; the zone's rules for
// that date apply (summer time included). Falls back to the current offset
// when the C library cannot place the reading.
int localOffsetMinutesAt(long long localTicks);

}  // namespace calendar
}  // namespace vela
