/*
 * Converts between day numbers, counted from 0 at 0001-01-01, and civil dates, with the date
 * library doing the calendar rules. Month and year steps go from day number to civil date and
 * back, and checkField stops values outside the supported range along the way. The clock functions
 * use the C library's zone data to pair ticks with an offset from UTC in minutes.
 */
#include "vela/platform/detail/CivilCalendar.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <date/date.h>

#include "vela/platform/Error.h"
#include "vela/platform/HostTimeZone.h"

namespace vela {
namespace calendar {

namespace {

constexpr long long TicksPerSecond = 10000000LL;
constexpr long long TicksPerDay = 864000000000LL;
constexpr long long UnixEpochTicks = UnixEpochDayNumber * TicksPerDay;

// The date library counts days from 1970-01-01; this calendar from 0001-01-01.
date::sys_days toSysDays(long long dayNumber) {
    return date::sys_days{date::days{dayNumber - UnixEpochDayNumber}};
}

// C++ division rounds toward zero, which is wrong for values before an epoch: one tick before 1970
// belongs to second -1, not second 0. The quotient is lowered when there is a remainder and the
// signs differ.
long long floorDivide(long long value, long long divisor) {
    long long quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}

}  // namespace

void checkField(long long value, long long min, long long max, const char* name) {
    if (value < min || value > max) vela::error::Error::outOfRange(value, min, max, name);
}

bool isLeapYear(int year) {
    checkField(year, MinYear, MaxYear, "year");
    return date::year{year}.is_leap();
}

int daysInMonth(int year, int month) {
    checkField(year, MinYear, MaxYear, "year");
    checkField(month, 1, 12, "month");
    const date::year_month_day_last last{date::year{year}, date::month_day_last{date::month{unsigned(month)}}};
    return int(unsigned(last.day()));
}

long long dayNumberOf(int year, int month, int day) {
    // daysInMonth runs first and checks the year and month, so all three parts are known to be
    // valid before the date is built.
    checkField(day, 1, daysInMonth(year, month), "day");
    const date::year_month_day civil{date::year{year}, date::month{unsigned(month)}, date::day{unsigned(day)}};
    return date::sys_days{civil}.time_since_epoch().count() + UnixEpochDayNumber;
}

CivilDate civilDateOf(long long dayNumber) {
    checkField(dayNumber, 0, MaxDayNumber, "date ticks");
    const date::year_month_day civil{toSysDays(dayNumber)};
    return CivilDate{int(civil.year()), int(unsigned(civil.month())), int(unsigned(civil.day()))};
}

int dayOfYearOf(long long dayNumber) {
    const CivilDate civil = civilDateOf(dayNumber);
    // Day numbers are consecutive, so the distance from 1 January plus one is the answer: 1
    // February gives 31 + 1 = 32.
    return int(dayNumber - dayNumberOf(civil.year, 1, 1)) + 1;
}

long long addMonthsToDayNumber(long long dayNumber, long long months) {
    const CivilDate civil = civilDateOf(dayNumber);
    // Months are counted in one running index with January as 0. For 31 January 2023 plus one
    // month it is 24277, which splits into year 2023 and month 2, and the day is then cut to 28.
    const long long monthIndex = (long long)civil.year * 12 + (civil.month - 1) + months;
    const long long year = floorDivide(monthIndex, 12);
    // The year must be checked while it is still a long long, because the casts to int below could
    // otherwise lose part of it.
    checkField(year, MinYear, MaxYear, "year");
    const int month = int(monthIndex - year * 12) + 1;
    const int lastDay = daysInMonth(int(year), month);
    return dayNumberOf(int(year), month, civil.day < lastDay ? civil.day : lastDay);
}

long long addYearsToDayNumber(long long dayNumber, long long years) {
    // Years are whole groups of twelve months, so 29 February moves to the
    // 28th in a common year, as for months.
    checkField(years, -(MaxYear - MinYear), MaxYear - MinYear, "years");
    return addMonthsToDayNumber(dayNumber, years * 12);
}

void checkKind(kaKind kind) {
    // The cast makes a negative kind number a large one, so a single comparison rejects both ends.
    if (unsigned(kind) > 3) vela::error::Error::invalidArgument("kind", "date-time kind");
}

void raiseNull(const char* operand) { vela::error::Error::invalidArgument(operand, "null value"); }

void checkFinite(double amount, const char* name) {
    if (!std::isfinite(amount)) vela::error::Error::invalidArgument(name, "amount (not a finite number)");
}

ClockReading readClock() {
    using Tick = std::chrono::duration<long long, std::ratio<1, TicksPerSecond>>;
    const long long unixTicks =
        std::chrono::duration_cast<Tick>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The offset is looked up for the very instant just read, so the ticks and the offset in the
    // result belong together even around a summer time change.
    const std::time_t seconds = std::time_t(floorDivide(unixTicks, TicksPerSecond));
    std::tm local{};
    const int offset = localtime_r(&seconds, &local) ? int(local.tm_gmtoff / 60) : 0;
    return ClockReading{unixTicks + UnixEpochTicks, offset};
}

int localOffsetMinutesAt(long long localTicks) {
    const long long dayNumber = floorDivide(localTicks, TicksPerDay);
    // A day outside the calendar has no civil date to look up, so the zone's current offset stands
    // in for it.
    if (dayNumber < 0 || dayNumber > MaxDayNumber) return kasTimeZoneMinutesEast();
    const CivilDate civil = civilDateOf(dayNumber);
    const long long secondOfDay = (localTicks - dayNumber * TicksPerDay) / TicksPerSecond;
    std::tm fields{};
    // The C library counts years from 1900 and months from 0, while the day of the month starts at
    // 1 in both.
    fields.tm_year = civil.year - 1900;
    fields.tm_mon = civil.month - 1;
    fields.tm_mday = civil.day;
    fields.tm_hour = int(secondOfDay / 3600);
    fields.tm_min = int(secondOfDay / 60 % 60);
    fields.tm_sec = int(secondOfDay % 60);
    fields.tm_isdst = -1;  // let the zone's rules decide whether summer time applies
    // mktime answers -1 both for failure and for one second before 1970;
    // a failure leaves tm_yday untouched, which tells the two apart.
    fields.tm_yday = -1;
    const std::time_t placed = std::mktime(&fields);
    if (placed == std::time_t(-1) && fields.tm_yday == -1) return kasTimeZoneMinutesEast();
    // mktime has filled in the offset that applies at the given local time, which may differ from
    // today's: Berlin gives 60 for a January date and 120 for a July one under its present rules.
    return int(fields.tm_gmtoff / 60);
}

}  // namespace calendar
}  // namespace vela
