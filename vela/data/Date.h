// Date, the data layer's calendar date.
//
// A Date holds exactly the bits of the host kaDate: days since 0001-01-01 on
// the proleptic Gregorian calendar, shifted left by one bit (see
// vela/platform/HostDate.h). It is trivially copyable with the host's size, so
// a value can be copied byte for byte into and out of the storage of objects
// and Variables. Calendar arithmetic, the clock and the record conversions are
// the host's; the day of the week is computed here.
//
// The default Date is null; null equals only null and orders before every
// other date. Failures: an operation that needs a value reports
// DataError::NullValue when given a null date; calendar fields out of range
// and arithmetic that leaves 0001-01-01..9999-12-31 raise
// vela::error::Error::outOfRange (from the host type).
#pragma once

#include "vela/data/Interval.h"
#include "vela/data/detail/NullsFirst.h"
#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostDate.h"

namespace vela {
namespace data {

class VELA_API Date {
public:
    enum DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

    static constexpr unsigned int TicksPerDay = 1;
    static constexpr unsigned int MinTicksValue = 0;
    static constexpr unsigned int MaxTicksValue = 3652058;

    // 0001-01-01 and 9999-12-31.
    static const Date MinValue;
    static const Date MaxValue;

    // The null date.
    constexpr Date() noexcept : host_() {}
    // Days since 0001-01-01; raises outOfRange above MaxTicksValue.
    explicit Date(unsigned int ticks);
    Date(int year, int month, int day);
    explicit Date(const d_Date& record);
    explicit Date(const kaSQLdate& record);
    explicit Date(const kaSQLnull_date& record);
    explicit Date(const kajDate& record);
    constexpr explicit Date(const kaDate& host) noexcept : host_(host) {}

    static constexpr Date nullValue() noexcept { return Date(); }
    constexpr const kaDate& host() const noexcept { return host_; }
    // Report NullValue for the null date, except into the nullable record.
    void convert(d_Date& record) const;
    void convert(kaSQLdate& record) const;
    void convert(kaSQLnull_date& record) const;
    void convert(kajDate& record) const;

    constexpr bool isNull() const noexcept { return host_.isNull(); }
    // The stored value shifted right by one.
    constexpr unsigned int ticks() const noexcept { return host_.ticks(); }

    // Report NullValue for the null date.
    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    DayOfWeek dayOfWeek() const;

    // Report NullValue for a null operand; a day past the end of the new month
    // becomes its last day; the interval's whole days are used.
    Date addYears(int years) const;
    Date addMonths(int months) const;
    Date addDays(int days) const;
    Date operator+(const Interval& interval) const;
    Date operator-(const Interval& interval) const;
    Interval operator-(const Date& other) const;

    // The local date of the system clock.
    static Date today();
    // Raise outOfRange for a year outside 1..9999 or a month outside 1..12.
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    // 0 when equal, -1 when this orders first, 1 when `other` does.
    int compareTo(const Date& other) const { return detail::compareNullsFirst(*this, other); }
    friend bool operator==(const Date& a, const Date& b) { return detail::equalNullsFirst(a, b); }
    friend bool operator!=(const Date& a, const Date& b) { return !detail::equalNullsFirst(a, b); }
    friend bool operator<(const Date& a, const Date& b) { return detail::lessNullsFirst(a, b); }
    friend bool operator<=(const Date& a, const Date& b) { return detail::lessOrEqualNullsFirst(a, b); }
    friend bool operator>(const Date& a, const Date& b) { return detail::lessNullsFirst(b, a); }
    friend bool operator>=(const Date& a, const Date& b) { return detail::lessOrEqualNullsFirst(b, a); }

private:
    kaDate host_;
};

// Constant data, fixed when the program is loaded: no start-up code builds
// them, so they are valid from the first use in any unit, whatever the order
// in which units start.
inline constexpr Date Date::MinValue{kaDate::fromStoredValue(0u)};
inline constexpr Date Date::MaxValue{kaDate::fromStoredValue(Date::MaxTicksValue << 1)};

}  // namespace data
}  // namespace vela
