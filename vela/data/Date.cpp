/*
 * Wraps the host date with a null check: an operation that needs a value first calls requireValue,
 * then forwards to host_ and wraps a date result in a new Date. The argument of requireValue is
 * the failing condition, true when an operand is null. Conversion into the nullable record skips
 * the check, and the static functions have no instance to check.
 */
#include "vela/data/Date.h"

#include "vela/data/detail/RequireValue.h"

namespace vela {
namespace data {

using detail::requireValue;

// Goes through fromTicks because the host stores the day count shifted left by one: tick 1,
// 0001-01-02, is stored as 2.
Date::Date(unsigned int ticks) : host_(kaDate::fromTicks(ticks)) {}
Date::Date(int year, int month, int day) : host_(year, month, day) {}
Date::Date(const d_Date& record) : host_(record) {}
Date::Date(const kaSQLdate& record) : host_(record) {}
Date::Date(const kaSQLnull_date& record) : host_(record) {}
Date::Date(const kajDate& record) : host_(record) {}

void Date::convert(d_Date& record) const {
    requireValue(isNull());
    host_.convert(record);
}

void Date::convert(kaSQLdate& record) const {
    requireValue(isNull());
    host_.convert(record);
}

void Date::convert(kaSQLnull_date& record) const { host_.convert(record); }

void Date::convert(kajDate& record) const {
    requireValue(isNull());
    host_.convert(record);
}

int Date::year() const {
    requireValue(isNull());
    return host_.year();
}

int Date::month() const {
    requireValue(isNull());
    return host_.month();
}

int Date::day() const {
    requireValue(isNull());
    return host_.day();
}

int Date::dayOfYear() const {
    requireValue(isNull());
    return host_.dayOfYear();
}

// Tick 0 gives 1, Monday, and tick 6 gives 7 % 7 = 0, Sunday. The check comes first because the
// bits of a null date would otherwise also yield some weekday.
Date::DayOfWeek Date::dayOfWeek() const {
    requireValue(isNull());
    // Day 0, 0001-01-01, was a Monday.
    return DayOfWeek((ticks() + 1) % 7);
}

Date Date::addYears(int years) const {
    requireValue(isNull());
    return Date(host_.addYears(years));
}

// Steps do not add up when the day is clamped: 2023-01-31 plus two months is March 31, but adding
// one month twice passes through February 28 and ends on March 28.
Date Date::addMonths(int months) const {
    requireValue(isNull());
    return Date(host_.addMonths(months));
}

Date Date::addDays(int days) const {
    requireValue(isNull());
    return Date(host_.addDays(days));
}

// An interval of 36 hours moves the date by one day.
Date Date::operator+(const Interval& interval) const {
    requireValue(isNull() || interval.isNull());
    return Date(host_ + interval.host());
}

Date Date::operator-(const Interval& interval) const {
    requireValue(isNull() || interval.isNull());
    return Date(host_ - interval.host());
}

Interval Date::operator-(const Date& other) const {
    requireValue(isNull() || other.isNull());
    return Interval(host_ - other.host_);
}

Date Date::today() { return Date(kaDate::today()); }
bool Date::isLeapYear(int year) { return kaDate::isLeapYear(year); }
int Date::daysInMonth(int year, int month) { return kaDate::daysInMonth(year, month); }

}  // namespace data
}  // namespace vela
