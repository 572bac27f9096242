// DateTime, the data layer's date and time of day.
//
// A DateTime holds exactly the bits of the host kaDateTime: 100-nanosecond
// ticks since 0001-01-01 00:00 shifted left by two bits, with the
// DateTimeKind in bits 0 and 1 (see vela/platform/HostDateTime.h). It is
// trivially copyable with the host's size, so a value can be copied byte for
// byte into and out of the storage of objects and Variables. Calendar
// arithmetic, the clock and the record conversions are the host's; the clock
// fields and the day of the week are computed here.
//
// The default DateTime is null; null equals only null and orders before every
// other date-time; others compare by ticks, whatever their kinds. Failures:
// an operation that needs a value reports DataError::NullValue when given a
// null date-time; calendar or clock fields out of range and arithmetic that
// leaves 0001-01-01..9999-12-31 raise vela::error::Error::outOfRange, and a
// non-finite amount or a kind number above 3
// vela::error::Error::invalidArgument (from the host type).
#pragma once

#include "vela/data/Date.h"
#include "vela/data/DateTimeKind.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/data/detail/NullsFirst.h"
#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostDateTime.h"

namespace vela {
namespace data {

class VELA_API DateTime {
public:
    static constexpr long long TicksPerMicrosecond = kaInterval::TicksPerMicrosecond;
    static constexpr long long TicksPerMillisecond = kaInterval::TicksPerMillisecond;
    static constexpr long long TicksPerSecond = kaInterval::TicksPerSecond;
    static constexpr long long TicksPerMinute = kaInterval::TicksPerMinute;
    static constexpr long long TicksPerHour = kaInterval::TicksPerHour;
    static constexpr long long TicksPerDay = kaInterval::TicksPerDay;
    static constexpr long long MinTicksValue = 0;
    static constexpr long long MaxTicksValue = 3155378975999999999LL;

    // 0001-01-01 00:00 and 9999-12-31 23:59:59.9999999, kind Local.
    static const DateTime MinValue;
    static const DateTime MaxValue;

    // The null date-time.
    constexpr DateTime() noexcept : host_() {}
    // Raise outOfRange outside MinTicksValue..MaxTicksValue.
    DateTime(long long ticks, DateTimeKind::type kind);
    // The kind given as its stored number, 0 to 3.
    DateTime(long long ticks, int kind);
    // Midnight, kind Unspecified.
    DateTime(int year, int month, int day);
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind::type kind);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind::type kind);
    // The date at the time of day, with the time's kind.
    DateTime(const Date& date, const Time& time);
    // Midnight of the date, kind Unspecified.
    explicit DateTime(const Date& date);
    // The time of day on 0001-01-01, with the time's kind.
    explicit DateTime(const Time& time);
    explicit DateTime(const d_Timestamp& record);
    explicit DateTime(const kaSQLtimestamp& record);
    explicit DateTime(const kaSQLnull_timestamp& record);
    explicit DateTime(const kajTimestamp& record);
    constexpr explicit DateTime(const kaDateTime& host) noexcept : host_(host) {}

    static constexpr DateTime nullValue() noexcept { return DateTime(); }
    constexpr const kaDateTime& host() const noexcept { return host_; }
    // Report NullValue for the null date-time, except into the nullable record.
    void convert(d_Timestamp& record) const;
    void convert(kaSQLtimestamp& record) const;
    void convert(kaSQLnull_timestamp& record) const;
    void convert(kajTimestamp& record) const;

    constexpr bool isNull() const noexcept { return host_.isNull(); }
    // The stored value shifted right by two.
    constexpr long long ticks() const noexcept { return host_.ticks(); }
    // Local for bits 1, Utc for bits 2, otherwise (and for null) Unspecified.
    constexpr DateTimeKind::type kind() const noexcept { return DateTimeKind::type(unsigned(host_.kind())); }

    // Report NullValue for the null date-time.
    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    Date::DayOfWeek dayOfWeek() const;
    Date date() const;
    // The time of day with this kind, cut to the 100-microsecond ticks of Time.
    Time timeOfDay() const;

    // Report NullValue for a null operand. Calendar years and months keep the
    // time of day (a day past the end of the new month becomes its last day);
    // amounts are rounded to the nearest tick; the kind is kept.
    DateTime addYears(int years) const;
    DateTime addMonths(int months) const;
    DateTime addDays(double days) const;
    DateTime addHours(double hours) const;
    DateTime addMinutes(double minutes) const;
    DateTime addSeconds(double seconds) const;
    DateTime addMilliseconds(double milliseconds) const;
    DateTime addTicks(long long ticks) const;
    DateTime operator+(const Interval& interval) const;
    DateTime operator-(const Interval& interval) const;
    Interval operator-(const DateTime& other) const;

    // The system clock: local (kind Local), UTC (kind Utc), and today's local
    // midnight (kind Local).
    static DateTime now();
    static DateTime utcNow();
    static DateTime today();

    // 0 when equal, -1 when this orders first, 1 when `other` does.
    int compareTo(const DateTime& other) const { return detail::compareNullsFirst(*this, other); }
    friend bool operator==(const DateTime& a, const DateTime& b) { return detail::equalNullsFirst(a, b); }
    friend bool operator!=(const DateTime& a, const DateTime& b) { return !detail::equalNullsFirst(a, b); }
    friend bool operator<(const DateTime& a, const DateTime& b) { return detail::lessNullsFirst(a, b); }
    friend bool operator<=(const DateTime& a, const DateTime& b) { return detail::lessOrEqualNullsFirst(a, b); }
    friend bool operator>(const DateTime& a, const DateTime& b) { return detail::lessNullsFirst(b, a); }
    friend bool operator>=(const DateTime& a, const DateTime& b) { return detail::lessOrEqualNullsFirst(b, a); }

private:
    kaDateTime host_;
};

// Constant data, fixed when the program is loaded: no start-up code builds
// them, so they are valid from the first use in any unit, whatever the order
// in which units start.
inline constexpr DateTime DateTime::MinValue{kaDateTime::fromStoredValue((0ull << 2) | unsigned(DateTimeKind::Local))};
inline constexpr DateTime DateTime::MaxValue{kaDateTime::fromStoredValue(
    (static_cast<unsigned long long>(DateTime::MaxTicksValue) << 2) | unsigned(DateTimeKind::Local))};

}  // namespace data
}  // namespace vela
