// kaInterval, the host database layer's signed span of time.
//
// An interval counts 100-nanosecond ticks, negative for spans that go back in
// time. Its stored value is the tick count times two (the tick count shifted
// left by one bit), a signed 64-bit number; the value classes of the data
// layer read and write those bits directly, so the layout is fixed. Valid tick
// counts lie within +-4320000000000000000 (about 5,000,000 days), so every
// valid stored value is even and within +-8640000000000000000.
//
// The default interval is zero. The null interval is the stored value
// smNullTicksValue, the most negative 64-bit number: it lies outside the range
// of valid stored values, so it can never be the result of arithmetic, and
// being the smallest number it also sorts before every valid value. Null
// orders before every other interval and equals only null. Operations that
// need a value raise vela::error::Error::invalidArgument ("interval",
// "null value") when given the null interval; every result that would leave
// the valid range raises vela::error::Error::outOfRange, never wraps.
#pragma once

#include <cstdint>
#include <limits>

#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"

class VELA_API kaInterval {
public:
    static constexpr long long TicksPerMicrosecond = 10LL;
    static constexpr long long TicksPerMillisecond = 10000LL;
    static constexpr long long TicksPerSecond = 10000000LL;
    static constexpr long long TicksPerMinute = 600000000LL;
    static constexpr long long TicksPerHour = 36000000000LL;
    static constexpr long long TicksPerDay = 864000000000LL;
    static constexpr long long MinTicks = -4320000000000000000LL;
    static constexpr long long MaxTicks = 4320000000000000000LL;
    static constexpr std::int64_t smNullTicksValue = std::numeric_limits<std::int64_t>::min();

    // Zero.
    constexpr kaInterval() noexcept : value_(0) {}
    // Parts are added up, each may have any sign or size (90 minutes is
    // fine); raise outOfRange ("interval ticks") when the total is outside
    // MinTicks..MaxTicks.
    kaInterval(int hours, int minutes, int seconds);
    kaInterval(int days, int hours, int minutes, int seconds);
    kaInterval(int days, int hours, int minutes, int seconds, int milliseconds);
    explicit kaInterval(const d_Interval& record);

    // Raises outOfRange ("interval ticks") outside MinTicks..MaxTicks.
    static kaInterval fromTicks(long long ticks);
    // Round to the nearest tick; raise invalidArgument for an infinite or NaN
    // amount and outOfRange (naming the unit) for one whose ticks are out of
    // range.
    static kaInterval fromDays(double days);
    static kaInterval fromHours(double hours);
    static kaInterval fromMinutes(double minutes);
    static kaInterval fromSeconds(double seconds);
    static kaInterval fromMilliseconds(double milliseconds);

    // The stored bits as they stand, valid or not.
    static constexpr kaInterval fromStoredValue(std::int64_t stored) noexcept { return kaInterval(stored, Stored{}); }
    static constexpr kaInterval null() noexcept { return fromStoredValue(smNullTicksValue); }
    constexpr std::int64_t storedValue() const noexcept { return value_; }
    constexpr bool isNull() const noexcept { return value_ == smNullTicksValue; }
    // The stored value shifted right arithmetically; not checked.
    constexpr long long ticks() const noexcept { return value_ >> 1; }

    // The absolute span and the span reversed; raise on the null interval.
    kaInterval duration() const;
    kaInterval negate() const;
    // Raise on a null operand and when the result leaves the range.
    kaInterval operator+(const kaInterval& other) const;
    kaInterval operator-(const kaInterval& other) const;

    // Parts that all carry the interval's sign; raises on the null interval.
    void convert(d_Interval& record) const;

    // Null first, then by ticks.
    friend constexpr bool operator==(const kaInterval& a, const kaInterval& b) noexcept {
        return a.value_ == b.value_;
    }
    friend constexpr bool operator!=(const kaInterval& a, const kaInterval& b) noexcept { return !(a == b); }
    friend constexpr bool operator<(const kaInterval& a, const kaInterval& b) noexcept {
        // The null value is the smallest stored number, and valid values keep
        // the order of their ticks, so the stored order is the right one.
        return a.value_ < b.value_;
    }
    friend constexpr bool operator>(const kaInterval& a, const kaInterval& b) noexcept { return b < a; }
    friend constexpr bool operator<=(const kaInterval& a, const kaInterval& b) noexcept { return !(b < a); }
    friend constexpr bool operator>=(const kaInterval& a, const kaInterval& b) noexcept { return !(a < b); }

private:
    struct Stored {};
    constexpr kaInterval(std::int64_t stored, Stored) noexcept : value_(stored) {}

    std::int64_t value_;
};
