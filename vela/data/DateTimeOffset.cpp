/*
 * Wraps the host date-time-with-offset: the constructors build one kaDateTimeOffset, and
 * arithmetic passes host_ to the host's own operation and wraps the result. Null operands are
 * rejected before any host arithmetic runs. The field getters take the other path: they extract
 * the plain DateTime reading and ask that, so the offset plays no part in them.
 */
#include "vela/data/DateTimeOffset.h"

#include "vela/data/detail/RequireValue.h"

namespace vela {
namespace data {

using detail::requireValue;

DateTimeOffset::DateTimeOffset(const Date& date, const Time& time, int offsetMinutes)
    : host_(DateTime(date, time).host(), kaInterval(0, offsetMinutes, 0)) {}

// The type of the second argument picks the meaning: an int is an offset in minutes, a
// DateTimeKind::type is a kind. With a plain 2 the value is two minutes east of UTC; with
// DateTimeKind::Utc, also numerically 2, the next constructor runs and the offset is 0.
DateTimeOffset::DateTimeOffset(long long ticks, int offsetMinutes)
    : host_(kaDateTime(ticks, kaKind::Utc), kaInterval(0, offsetMinutes, 0)) {}

DateTimeOffset::DateTimeOffset(long long ticks, DateTimeKind::type kind)
    : host_(kaDateTime(ticks, kaKind(unsigned(kind)))) {}

DateTimeOffset::DateTimeOffset(const DateTime& dateTime) : host_(dateTime.host()) {}

DateTimeOffset::DateTimeOffset(const DateTime& dateTime, const Interval& offset)
    : host_(dateTime.host(), offset.host()) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int offsetMinutes)
    : host_(year, month, day, hour, minute, second, offsetMinutes) {}

// The minutes are not split into hours first: +01:30 is passed on as Interval(0, 90, 0).
Interval DateTimeOffset::offsetInterval() const { return Interval(0, offsetMinutes(), 0); }

// These getters have no null check of their own; the report for a null value comes from the
// DateTime accessor they call.
int DateTimeOffset::year() const { return dateTime().year(); }
int DateTimeOffset::month() const { return dateTime().month(); }
int DateTimeOffset::day() const { return dateTime().day(); }
int DateTimeOffset::dayOfYear() const { return dateTime().dayOfYear(); }
int DateTimeOffset::hour() const { return dateTime().hour(); }
int DateTimeOffset::minute() const { return dateTime().minute(); }
int DateTimeOffset::second() const { return dateTime().second(); }
int DateTimeOffset::millisecond() const { return dateTime().millisecond(); }
Date::DayOfWeek DateTimeOffset::dayOfWeek() const { return dateTime().dayOfWeek(); }
Date DateTimeOffset::date() const { return dateTime().date(); }
Time DateTimeOffset::timeOfDay() const { return dateTime().timeOfDay(); }

DateTimeOffset DateTimeOffset::addYears(int years) const {
    // requireValue takes the null condition, not its opposite: true means the value is missing and
    // is reported.
    requireValue(isNull());
    return DateTimeOffset(host_.addYears(years));
}

DateTimeOffset DateTimeOffset::addMonths(int months) const {
    requireValue(isNull());
    return DateTimeOffset(host_.addMonths(months));
}

DateTimeOffset DateTimeOffset::addDays(double days) const {
    requireValue(isNull());
    return DateTimeOffset(host_.addDays(days));
}

DateTimeOffset DateTimeOffset::addHours(double hours) const {
    requireValue(isNull());
    return DateTimeOffset(host_.addHours(hours));
}

DateTimeOffset DateTimeOffset::addMinutes(double minutes) const {
    requireValue(isNull());
    return DateTimeOffset(host_.addMinutes(minutes));
}

DateTimeOffset DateTimeOffset::addSeconds(double seconds) const {
    requireValue(isNull());
    return DateTimeOffset(host_.addSeconds(seconds));
}

DateTimeOffset DateTimeOffset::addMilliseconds(double milliseconds) const {
    requireValue(isNull());
    return DateTimeOffset(host_.addMilliseconds(milliseconds));
}

DateTimeOffset DateTimeOffset::addTicks(long long ticks) const {
    requireValue(isNull());
    return DateTimeOffset(host_.addTicks(ticks));
}

DateTimeOffset DateTimeOffset::operator+(const Interval& interval) const {
    // Either operand being null is enough to stop, since both are needed for the host call.
    requireValue(isNull() || interval.isNull());
    return DateTimeOffset(host_ + interval.host());
}

DateTimeOffset DateTimeOffset::operator-(const Interval& interval) const {
    requireValue(isNull() || interval.isNull());
    return DateTimeOffset(host_ - interval.host());
}

Interval DateTimeOffset::operator-(const DateTimeOffset& other) const {
    requireValue(isNull() || other.isNull());
    // Each side's offset counts here: 10:00 at +01:00 less 09:00 at +00:00 is a zero span.
    return Interval(host_ - other.host_);
}

DateTimeOffset DateTimeOffset::now() { return DateTimeOffset(kaDateTimeOffset::now()); }
DateTimeOffset DateTimeOffset::utcNow() { return DateTimeOffset(kaDateTimeOffset::utcNow()); }

}  // namespace data
}  // namespace vela
