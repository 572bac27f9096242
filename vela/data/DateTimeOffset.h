// DateTimeOffset, the data layer's date and time of day with its offset from
// UTC.
//
// A DateTimeOffset holds exactly the bits of the host kaDateTimeOffset: a
// kaDateTime clock reading, then the offset of that clock from UTC in minutes
// as a signed 16-bit number, zero-padded to 16 bytes (see
// vela/platform/HostDateTimeOffset.h). It is trivially copyable with the
// host's size, so a value can be copied byte for byte into and out of the
// storage of objects and Variables. The fields are those of the reading
// (10:00 at +01:00 has hour() 10).
//
// A DateTimeOffset is null when its date-time part is; null equals only null
// and orders before every other value. Others compare as instants (the
// reading less the offset), so 10:00 at +01:00 equals 09:00 at +00:00.
// Failures: an operation that needs a value reports DataError::NullValue when
// given a null value; fields and arithmetic out of range raise
// vela::error::Error::outOfRange (an offset beyond +-18 hours among them),
// and an offset that is not whole minutes vela::error::Error::invalidArgument
// (from the host type).
#pragma once

#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeKind.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/data/detail/NullsFirst.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostDateTimeOffset.h"

namespace vela {
namespace data {

class VELA_API DateTimeOffset {
public:
    static constexpr long long TicksPerMicrosecond = kaInterval::TicksPerMicrosecond;
    static constexpr long long TicksPerMillisecond = kaInterval::TicksPerMillisecond;
    static constexpr long long TicksPerSecond = kaInterval::TicksPerSecond;
    static constexpr long long TicksPerMinute = kaInterval::TicksPerMinute;
    static constexpr long long TicksPerHour = kaInterval::TicksPerHour;
    static constexpr long long TicksPerDay = kaInterval::TicksPerDay;
    static constexpr long long MinTicksValue = 0;
    static constexpr long long MaxTicksValue = 3155378975999999999LL;

    // Readings 0001-01-01 00:00 and 9999-12-31 23:59:59.9999999 with kind Utc
    // and an offset of one minute.
    static const DateTimeOffset MinValue;
    static const DateTimeOffset MaxValue;

    // The null value (the host's default date-time) with offset 0.
    constexpr DateTimeOffset() noexcept : host_() {}
    // The host date-time of the date and the time (its kind the time's),
    // stored unchanged, with the offset.
    DateTimeOffset(const Date& date, const Time& time, int offsetMinutes);
    // The reading of the ticks with kind Utc, and the offset.
    DateTimeOffset(long long ticks, int offsetMinutes);
    // The reading of the ticks with the kind; the offset follows from the
    // kind: 0 for Utc, the local zone's offset at that reading otherwise.
    DateTimeOffset(long long ticks, DateTimeKind::type kind);
    // As the previous, for a date-time: its kind decides the offset.
    explicit DateTimeOffset(const DateTime& dateTime);
    // The reading unchanged, with an offset of whole minutes.
    DateTimeOffset(const DateTime& dateTime, const Interval& offset);
    // The reading of the fields with kind Utc, and the offset.
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int offsetMinutes);
    constexpr explicit DateTimeOffset(const kaDateTimeOffset& host) noexcept : host_(host) {}

    static constexpr DateTimeOffset nullValue() noexcept { return DateTimeOffset(); }
    constexpr const kaDateTimeOffset& host() const noexcept { return host_; }

    constexpr bool isNull() const noexcept { return host_.isNull(); }
    // The reading's stored value shifted right by two.
    constexpr long long ticks() const noexcept { return host_.ticks(); }
    // The reading's kind: Local for bits 1, Utc for bits 2, otherwise (and for
    // null) Unspecified.
    constexpr DateTimeKind::type kind() const noexcept { return DateTimeKind::type(unsigned(host_.kind())); }
    // The stored offset in minutes east of UTC, sign-extended.
    constexpr int offsetMinutes() const noexcept { return host_.offsetMinutes(); }
    // The offset as 0 hours, offsetMinutes() minutes and 0 seconds.
    Interval offsetInterval() const;
    // The reading.
    constexpr DateTime dateTime() const noexcept { return DateTime(host_.dateTime()); }

    // Fields of the reading; report NullValue for the null value.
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
    Time timeOfDay() const;

    // Arithmetic on the reading, keeping the offset (as DateTime); report
    // NullValue for a null operand.
    DateTimeOffset addYears(int years) const;
    DateTimeOffset addMonths(int months) const;
    DateTimeOffset addDays(double days) const;
    DateTimeOffset addHours(double hours) const;
    DateTimeOffset addMinutes(double minutes) const;
    DateTimeOffset addSeconds(double seconds) const;
    DateTimeOffset addMilliseconds(double milliseconds) const;
    DateTimeOffset addTicks(long long ticks) const;
    DateTimeOffset operator+(const Interval& interval) const;
    DateTimeOffset operator-(const Interval& interval) const;
    // The span between the two instants.
    Interval operator-(const DateTimeOffset& other) const;

    // The local clock with the local offset, and the UTC clock with offset 0.
    static DateTimeOffset now();
    static DateTimeOffset utcNow();

    // 0 when equal, -1 when this orders first, 1 when `other` does.
    int compareTo(const DateTimeOffset& other) const { return detail::compareNullsFirst(*this, other); }
    friend bool operator==(const DateTimeOffset& a, const DateTimeOffset& b) { return detail::equalNullsFirst(a, b); }
    friend bool operator!=(const DateTimeOffset& a, const DateTimeOffset& b) {
        return !detail::equalNullsFirst(a, b);
    }
    friend bool operator<(const DateTimeOffset& a, const DateTimeOffset& b) { return detail::lessNullsFirst(a, b); }
    friend bool operator<=(const DateTimeOffset& a, const DateTimeOffset& b) {
        return detail::lessOrEqualNullsFirst(a, b);
    }
    friend bool operator>(const DateTimeOffset& a, const DateTimeOffset& b) { return detail::lessNullsFirst(b, a); }
    friend bool operator>=(const DateTimeOffset& a, const DateTimeOffset& b) {
        return detail::lessOrEqualNullsFirst(b, a);
    }

private:
    kaDateTimeOffset host_;
};

// Constant data, fixed when the program is loaded: no start-up code builds
// them, so they are valid from the first use in any unit, whatever the order
// in which units start.
inline constexpr DateTimeOffset DateTimeOffset::MinValue{kaDateTimeOffset::fromStoredParts(
    kaDateTime::fromStoredValue((0ull << 2) | unsigned(DateTimeKind::Utc)), 1)};
inline constexpr DateTimeOffset DateTimeOffset::MaxValue{kaDateTimeOffset::fromStoredParts(
    kaDateTime::fromStoredValue((static_cast<unsigned long long>(DateTimeOffset::MaxTicksValue) << 2) |
                                unsigned(DateTimeKind::Utc)),
    1)};

}  // namespace data
}  // namespace vela
