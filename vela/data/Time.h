// Time, the data layer's time of day.
//
// A Time holds exactly the bits of the host kaTime: 100-microsecond ticks
// since midnight shifted left by two bits, with the DateTimeKind in bits 0
// and 1 (see vela/platform/HostTime.h). It is trivially copyable with the
// host's size, so a value can be copied byte for byte into and out of the
// storage of objects and Variables. Clock arithmetic (which goes round
// midnight), the clock and the record conversions are the host's; the clock
// fields are computed here.
//
// The default Time is null; null equals only null and orders before every
// other time. The operators compare ticks alone; compareTo() first brings a
// Utc time to local time when the other one is Local. Failures: an operation
// that needs a value reports DataError::NullValue when given a null time; a
// field out of range (hour 24, minute 60, microsecond 1000) raises
// vela::error::Error::outOfRange, and a non-finite amount
// vela::error::Error::invalidArgument.
#pragma once

#include "vela/data/DateTimeKind.h"
#include "vela/data/Interval.h"
#include "vela/data/detail/NullsFirst.h"
#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostTime.h"

namespace vela {
namespace data {

class VELA_API Time {
public:
    static constexpr unsigned int TicksPerMillisecond = kaTime::TicksPerMillisecond;
    static constexpr unsigned int TicksPerSecond = kaTime::TicksPerSecond;
    static constexpr unsigned int TicksPerMinute = kaTime::TicksPerMinute;
    static constexpr unsigned int TicksPerHour = kaTime::TicksPerHour;
    static constexpr unsigned int MinTicksValue = 0;
    static constexpr unsigned int MaxTicksValue = 863999999;

    // 00:00:00.0000 and 23:59:59.9999, kind Local.
    static const Time MinValue;
    static const Time MaxValue;

    // The null time.
    constexpr Time() noexcept : host_() {}
    // Raise outOfRange above MaxTicksValue. Kind Unspecified, or as given.
    explicit Time(unsigned int ticks);
    Time(unsigned int ticks, DateTimeKind::type kind);
    Time(int hour, int minute, int second, DateTimeKind::type kind);
    Time(int hour, int minute, int second, int millisecond, DateTimeKind::type kind);
    // The microseconds (0..999) are kept to the tick, 100 microseconds, the
    // rest cut off toward zero.
    Time(int hour, int minute, int second, int millisecond, int microsecond, DateTimeKind::type kind);
    explicit Time(const d_Time& record);
    explicit Time(const kaSQLtime& record);
    explicit Time(const kaSQLnull_time& record);
    explicit Time(const kajTime& record);
    constexpr explicit Time(const kaTime& host) noexcept : host_(host) {}

    static constexpr Time nullValue() noexcept { return Time(); }
    constexpr const kaTime& host() const noexcept { return host_; }
    // Report NullValue for the null time, except into the nullable record.
    void convert(d_Time& record) const;
    void convert(kaSQLtime& record) const;
    void convert(kaSQLnull_time& record) const;
    void convert(kajTime& record) const;

    constexpr bool isNull() const noexcept { return host_.isNull(); }
    // The stored value shifted right by two.
    constexpr unsigned int ticks() const noexcept { return host_.ticks(); }
    // Local for bits 1, Utc for bits 2, otherwise (and for null) Unspecified.
    constexpr DateTimeKind::type kind() const noexcept { return DateTimeKind::type(unsigned(host_.kind())); }

    // Clock fields; microsecond() is the part below the millisecond (0, 100,
    // ..., 900). Report NullValue for the null time.
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int microsecond() const;

    // Round midnight as often as needed, keeping the kind; amounts are
    // rounded to the nearest tick. Report NullValue for a null operand.
    Time addHours(double hours) const;
    Time addMinutes(double minutes) const;
    Time addSeconds(double seconds) const;
    Time addMilliseconds(double milliseconds) const;
    Time addTicks(long long ticks) const;
    Time operator+(const Interval& interval) const;
    Time operator-(const Interval& interval) const;
    // The span from `other` to this time on the same day.
    Interval operator-(const Time& other) const;

    // The time of day of the system clock: local (kind Local) or UTC (Utc).
    static Time now();
    static Time utcNow();

    // As the operators, except that when both kinds are Local and Utc the Utc
    // time is first moved to local time (kasTimeZoneMinutesEast() minutes
    // later, round midnight, kind Local).
    int compareTo(const Time& other) const;
    friend bool operator==(const Time& a, const Time& b) { return detail::equalNullsFirst(a, b); }
    friend bool operator!=(const Time& a, const Time& b) { return !detail::equalNullsFirst(a, b); }
    friend bool operator<(const Time& a, const Time& b) { return detail::lessNullsFirst(a, b); }
    friend bool operator<=(const Time& a, const Time& b) { return detail::lessOrEqualNullsFirst(a, b); }
    friend bool operator>(const Time& a, const Time& b) { return detail::lessNullsFirst(b, a); }
    friend bool operator>=(const Time& a, const Time& b) { return detail::lessOrEqualNullsFirst(b, a); }

private:
    // This Utc time as the local zone's clock shows it, kind Local.
    Time toLocal() const;

    kaTime host_;
};

// Constant data, fixed when the program is loaded: no start-up code builds
// them, so they are valid from the first use in any unit, whatever the order
// in which units start.
inline constexpr Time Time::MinValue{kaTime::fromStoredValue((0u << 2) | unsigned(DateTimeKind::Local))};
inline constexpr Time Time::MaxValue{
    kaTime::fromStoredValue((Time::MaxTicksValue << 2) | unsigned(DateTimeKind::Local))};

}  // namespace data
}  // namespace vela
