// Interval, the data layer's signed span of time.
//
// An Interval holds exactly the bits of the host kaInterval: 100-nanosecond
// ticks times two, a signed 64-bit number (see vela/platform/HostInterval.h).
// It is trivially copyable with the host's size, so a value can be copied byte
// for byte into and out of the storage of objects and Variables.
//
// The default Interval is zero; the null Interval (nullValue()) equals only
// null and orders before every other interval. Failures: an operation that
// needs a value reports DataError::NullValue when given the null interval;
// tick counts and sums outside MinTicksValue..MaxTicksValue raise
// vela::error::Error::outOfRange, and non-finite amounts
// vela::error::Error::invalidArgument (from the host type).
#pragma once

#include "vela/data/detail/NullsFirst.h"
#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostInterval.h"

namespace vela {
namespace data {

class VELA_API Interval {
public:
    static constexpr long long TicksPerMicrosecond = kaInterval::TicksPerMicrosecond;
    static constexpr long long TicksPerMillisecond = kaInterval::TicksPerMillisecond;
    static constexpr long long TicksPerSecond = kaInterval::TicksPerSecond;
    static constexpr long long TicksPerMinute = kaInterval::TicksPerMinute;
    static constexpr long long TicksPerHour = kaInterval::TicksPerHour;
    static constexpr long long TicksPerDay = kaInterval::TicksPerDay;
    static constexpr long long MinTicksValue = -4320000000000000000LL;
    static constexpr long long MaxTicksValue = 4320000000000000000LL;

    // Ticks 0, -4320000000000000000 and 4320000000000000000.
    static const Interval Zero;
    static const Interval MinValue;
    static const Interval MaxValue;

    // Zero.
    constexpr Interval() noexcept : host_() {}
    // Raises outOfRange outside MinTicksValue..MaxTicksValue.
    explicit Interval(long long ticks);
    // Parts are added up and may have any sign or size; raise outOfRange when
    // the total is out of range.
    Interval(int hours, int minutes, int seconds);
    Interval(int days, int hours, int minutes, int seconds);
    Interval(int days, int hours, int minutes, int seconds, int milliseconds);
    explicit Interval(const d_Interval& record);
    constexpr explicit Interval(const kaInterval& host) noexcept : host_(host) {}

    static constexpr Interval nullValue() noexcept { return Interval(kaInterval::null()); }
    constexpr const kaInterval& host() const noexcept { return host_; }
    // Reports NullValue for the null interval.
    void convert(d_Interval& record) const;

    constexpr bool isNull() const noexcept { return host_.isNull(); }
    // The stored value shifted right arithmetically.
    constexpr long long ticks() const noexcept { return host_.ticks(); }

    // Whole days, and the hours of the day, minutes of the hour, seconds of
    // the minute, milliseconds of the second and microseconds of the second;
    // division truncates toward zero, so the parts of a negative interval are
    // negative. Report NullValue for the null interval.
    int days() const;
    int hours() const;
    int minutes() const;
    int seconds() const;
    int milliseconds() const;
    int microseconds() const;
    // The whole interval in days (hours, ...), with fractions.
    double totalDays() const;
    double totalHours() const;
    double totalMinutes() const;
    double totalSeconds() const;

    // Report NullValue for a null operand; raise outOfRange for a result out
    // of range.
    Interval duration() const;
    Interval negate() const;
    Interval operator+(const Interval& other) const;
    Interval operator-(const Interval& other) const;

    // Rounded to the nearest tick; see kaInterval for the failures.
    static Interval fromDays(double days);
    static Interval fromHours(double hours);
    static Interval fromMinutes(double minutes);
    static Interval fromSeconds(double seconds);
    static Interval fromMilliseconds(double milliseconds);

    // 0 when equal, -1 when this orders first, 1 when `other` does.
    int compareTo(const Interval& other) const { return detail::compareNullsFirst(*this, other); }
    friend bool operator==(const Interval& a, const Interval& b) { return detail::equalNullsFirst(a, b); }
    friend bool operator!=(const Interval& a, const Interval& b) { return !detail::equalNullsFirst(a, b); }
    friend bool operator<(const Interval& a, const Interval& b) { return detail::lessNullsFirst(a, b); }
    friend bool operator<=(const Interval& a, const Interval& b) { return detail::lessOrEqualNullsFirst(a, b); }
    friend bool operator>(const Interval& a, const Interval& b) { return detail::lessNullsFirst(b, a); }
    friend bool operator>=(const Interval& a, const Interval& b) { return detail::lessOrEqualNullsFirst(b, a); }

private:
    kaInterval host_;
};

// Constant data, fixed when the program is loaded: no start-up code builds
// them, so they are valid from the first use in any unit, whatever the order
// in which units start.
inline constexpr Interval Interval::Zero{kaInterval::fromStoredValue(0)};
inline constexpr Interval Interval::MinValue{kaInterval::fromStoredValue(-8640000000000000000LL)};
inline constexpr Interval Interval::MaxValue{kaInterval::fromStoredValue(8640000000000000000LL)};

}  // namespace data
}  // namespace vela
