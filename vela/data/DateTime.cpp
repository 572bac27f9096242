/*
 * Wraps the host date-time: null operands are rejected first, then the host does the calendar
 * work, or the clock fields and weekday are cut out of ticks() by division and remainder. Since
 * ticks() has the kind bits already shifted off, that arithmetic is the same for every kind.
 * Results come back as new values, and no operation here changes the object it is called on.
 */
#include "vela/data/DateTime.h"

#include "vela/data/detail/RequireValue.h"

namespace vela {
namespace data {

using detail::requireValue;

namespace {

// Converts by number, so both enumerations must keep the same values; kind() in the header casts
// back the same way. Renumbering one alone would silently turn one kind into another.
kaKind hostKind(DateTimeKind::type kind) { return kaKind(unsigned(kind)); }

// The null checks come before the host sees the parts, so that a null part
// reports NullValue like every other operation here.
const kaDate& valueOf(const Date& date) {
    requireValue(date.isNull());
    // The reference points into the caller's Date, so it is good only while that object lives. The
    // constructors below use it up within their initializers.
    return date.host();
}

const kaTime& valueOf(const Time& time) {
    requireValue(time.isNull());
    return time.host();
}

}  // namespace

DateTime::DateTime(long long ticks, DateTimeKind::type kind) : host_(ticks, hostKind(kind)) {}
// The number is passed on unconverted, so the host can reject one above 3.
DateTime::DateTime(long long ticks, int kind) : host_(ticks, kind) {}
DateTime::DateTime(int year, int month, int day) : host_(year, month, day) {}
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind::type kind)
    : host_(year, month, day, hour, minute, second, hostKind(kind)) {}
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind::type kind)
    : host_(year, month, day, hour, minute, second, millisecond, hostKind(kind)) {}
// The checks have to sit in the initializer, since the constructor body would run after the host
// had used the parts. The two arguments may be evaluated in either order, but a null in either
// reports the same error.
DateTime::DateTime(const Date& date, const Time& time) : host_(valueOf(date), valueOf(time)) {}
DateTime::DateTime(const Date& date) : host_(valueOf(date)) {}
DateTime::DateTime(const Time& time) : host_(valueOf(time)) {}
DateTime::DateTime(const d_Timestamp& record) : host_(record) {}
DateTime::DateTime(const kaSQLtimestamp& record) : host_(record) {}
DateTime::DateTime(const kaSQLnull_timestamp& record) : host_(record) {}
DateTime::DateTime(const kajTimestamp& record) : host_(record) {}

void DateTime::convert(d_Timestamp& record) const {
    requireValue(isNull());
    host_.convert(record);
}

void DateTime::convert(kaSQLtimestamp& record) const {
    requireValue(isNull());
    host_.convert(record);
}

// Has no null check because this record can itself express null.
void DateTime::convert(kaSQLnull_timestamp& record) const { host_.convert(record); }

void DateTime::convert(kajTimestamp& record) const {
    requireValue(isNull());
    host_.convert(record);
}

int DateTime::year() const {
    requireValue(isNull());
    return host_.year();
}

int DateTime::month() const {
    requireValue(isNull());
    return host_.month();
}

int DateTime::day() const {
    requireValue(isNull());
    return host_.day();
}

int DateTime::dayOfYear() const {
    requireValue(isNull());
    return host_.dayOfYear();
}

int DateTime::hour() const {
    requireValue(isNull());
    return int(ticks() % TicksPerDay / TicksPerHour);
}

int DateTime::minute() const {
    requireValue(isNull());
    return int(ticks() % TicksPerHour / TicksPerMinute);
}

int DateTime::second() const {
    requireValue(isNull());
    return int(ticks() % TicksPerMinute / TicksPerSecond);
}

// Cuts rather than rounds: 9999999 ticks into a second give 999, so the result stays within 0 to
// 999.
int DateTime::millisecond() const {
    requireValue(isNull());
    return int(ticks() % TicksPerSecond / TicksPerMillisecond);
}

// The division must come before the narrowing to unsigned, because the full tick count needs 64
// bits. For 1970-01-01 the day count is 719162, and 719163 % 7 = 4, Thursday.
Date::DayOfWeek DateTime::dayOfWeek() const {
    requireValue(isNull());
    // Day 0, 0001-01-01, was a Monday; the day count fits 32 bits.
    return Date::DayOfWeek((unsigned(ticks() / TicksPerDay) + 1u) % 7u);
}

// Rebuilding from the calendar fields leaves out the clock time and the kind.
Date DateTime::date() const {
    requireValue(isNull());
    return Date(host_.year(), host_.month(), host_.day());
}

// Time is coarser, so .1234567 seconds becomes .1234. Joining date() and timeOfDay() again can
// thus give a value up to 999 ticks earlier than this one.
Time DateTime::timeOfDay() const {
    requireValue(isNull());
    return Time(host_.timeOfDay());
}

DateTime DateTime::addYears(int years) const {
    requireValue(isNull());
    return DateTime(host_.addYears(years));
}

DateTime DateTime::addMonths(int months) const {
    requireValue(isNull());
    return DateTime(host_.addMonths(months));
}

// Fractions count: 1.5 days moves the value by 36 hours. A null value with a non-finite amount
// reports NullValue, as the null check runs first.
DateTime DateTime::addDays(double days) const {
    requireValue(isNull());
    return DateTime(host_.addDays(days));
}

DateTime DateTime::addHours(double hours) const {
    requireValue(isNull());
    return DateTime(host_.addHours(hours));
}

DateTime DateTime::addMinutes(double minutes) const {
    requireValue(isNull());
    return DateTime(host_.addMinutes(minutes));
}

DateTime DateTime::addSeconds(double seconds) const {
    requireValue(isNull());
    return DateTime(host_.addSeconds(seconds));
}

// A millisecond is 10000 ticks, so 0.00016 is 1.6 ticks and moves the value by 2.
DateTime DateTime::addMilliseconds(double milliseconds) const {
    requireValue(isNull());
    return DateTime(host_.addMilliseconds(milliseconds));
}

// Takes whole ticks, so no floating-point rounding is involved, unlike the amounts above.
DateTime DateTime::addTicks(long long ticks) const {
    requireValue(isNull());
    return DateTime(host_.addTicks(ticks));
}

DateTime DateTime::operator+(const Interval& interval) const {
    requireValue(isNull() || interval.isNull());
    return DateTime(host_ + interval.host());
}

DateTime DateTime::operator-(const Interval& interval) const {
    requireValue(isNull() || interval.isNull());
    return DateTime(host_ - interval.host());
}

// Positive when this value is the later one.
Interval DateTime::operator-(const DateTime& other) const {
    requireValue(isNull() || other.isNull());
    return Interval(host_ - other.host_);
}

DateTime DateTime::now() { return DateTime(kaDateTime::now()); }
// Comparisons look at ticks and ignore the kind, so comparing this with now() also picks up the
// local offset from UTC.
DateTime DateTime::utcNow() { return DateTime(kaDateTime::utcNow()); }
DateTime DateTime::today() { return DateTime(kaDateTime::today()); }

}  // namespace data
}  // namespace vela
