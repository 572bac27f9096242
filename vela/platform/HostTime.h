// kaTime, the host database layer's time of day.
//
// A time counts 100-microsecond ticks from midnight, 0 to 863999999
// (23:59:59.9999), and carries a kind: what clock the reading is on (see
// HostDateTimeKind.h). Its stored value is the tick count shifted left by two
// bits with the kind in bits 0 and 1, an unsigned 32-bit number; the value
// classes of the data layer read and write those bits directly, so the layout
// is fixed.
//
// The default time is null. The null time is the stored value
// smNullTicksValue, 0xFFFFFFFF: its tick part, 1073741823, is beyond the last
// tick of a day, so no valid time has those bits. Null orders before every
// other time and equals only null; other times compare by their ticks alone,
// whatever their kinds (the data layer brings kinds together first where it
// must).
//
// A time of day is a point on a circle: adding hours, minutes, seconds or an
// interval goes round midnight (23:00 plus two hours is 01:00) and keeps the
// kind. Failures: a clock field out of range (hour 24, minute 60) or ticks
// beyond 863999999 raise vela::error::Error::outOfRange naming the field; an
// infinite or NaN amount and a kind number above 3 raise
// vela::error::Error::invalidArgument; operations that need a value raise
// invalidArgument ("time", "null value") on the null time.
#pragma once

#include <cstdint>

#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostDateTimeKind.h"
#include "vela/platform/HostInterval.h"

class VELA_API kaTime {
public:
    using Kind = kaKind;

    static constexpr unsigned TicksPerMillisecond = 10u;
    static constexpr unsigned TicksPerSecond = 10000u;
    static constexpr unsigned TicksPerMinute = 600000u;
    static constexpr unsigned TicksPerHour = 36000000u;
    static constexpr unsigned TicksPerDay = 864000000u;
    static constexpr unsigned MinTicks = 0u;
    static constexpr unsigned MaxTicks = 863999999u;
    static constexpr std::uint32_t smNullTicksValue = 0xFFFFFFFFu;

    // The null time.
    constexpr kaTime() noexcept : value_(smNullTicksValue) {}
    kaTime(int hour, int minute, int second, Kind kind);
    kaTime(int hour, int minute, int second, int millisecond, Kind kind);
    // Kind Unspecified.
    explicit kaTime(unsigned ticks);
    kaTime(unsigned ticks, Kind kind);
    // Kind Unspecified.
    explicit kaTime(const d_Time& record);
    explicit kaTime(const kaSQLtime& record);
    // The null time when the record's isNull is set.
    explicit kaTime(const kaSQLnull_time& record);
    explicit kaTime(const kajTime& record);

    // The stored bits as they stand, valid or not.
    static constexpr kaTime fromStoredValue(std::uint32_t stored) noexcept { return kaTime(stored, Stored{}); }
    constexpr std::uint32_t storedValue() const noexcept { return value_; }
    constexpr bool isNull() const noexcept { return value_ == smNullTicksValue; }
    // The stored value shifted right by two; not checked.
    constexpr unsigned ticks() const noexcept { return value_ >> 2; }
    // From bits 0 and 1: Local, Utc, or Unspecified for 0, 3 and the null time.
    constexpr Kind kind() const noexcept {
        return isNull() ? Kind::Unspecified
                        : ((value_ & 3u) == 1u ? Kind::Local : (value_ & 3u) == 2u ? Kind::Utc : Kind::Unspecified);
    }

    // Clock fields; raise on the null time.
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;

    // Amounts are rounded to the nearest tick; each result goes round
    // midnight as often as needed.
    kaTime addHours(double hours) const;
    kaTime addMinutes(double minutes) const;
    kaTime addSeconds(double seconds) const;
    kaTime addMilliseconds(double milliseconds) const;
    kaTime addTicks(long long ticks) const;
    // The interval in whole ticks of this type (its last 100 microseconds
    // dropped, toward zero), going round midnight.
    kaTime operator+(const kaInterval& interval) const;
    kaTime operator-(const kaInterval& interval) const;
    // The span from `other` to this time on the same day, negative when
    // `other` is later; kinds are not looked at.
    kaInterval operator-(const kaTime& other) const;

    // The records of this time; raise on the null time, except into the
    // nullable record, which then has isNull set and zero fields.
    void convert(d_Time& record) const;
    void convert(kaSQLtime& record) const;
    void convert(kaSQLnull_time& record) const;
    void convert(kajTime& record) const;

    // The time of day of the system clock: local with kind Local, or UTC with
    // kind Utc.
    static kaTime now();
    static kaTime utcNow();

    friend constexpr bool operator==(const kaTime& a, const kaTime& b) noexcept {
        return a.isNull() == b.isNull() && (a.isNull() || a.ticks() == b.ticks());
    }
    friend constexpr bool operator!=(const kaTime& a, const kaTime& b) noexcept { return !(a == b); }
    friend constexpr bool operator<(const kaTime& a, const kaTime& b) noexcept {
        return !b.isNull() && (a.isNull() || a.ticks() < b.ticks());
    }
    friend constexpr bool operator>(const kaTime& a, const kaTime& b) noexcept { return b < a; }
    friend constexpr bool operator<=(const kaTime& a, const kaTime& b) noexcept { return !(b < a); }
    friend constexpr bool operator>=(const kaTime& a, const kaTime& b) noexcept { return !(a < b); }

private:
    struct Stored {};
    constexpr kaTime(std::uint32_t stored, Stored) noexcept : value_(stored) {}

    // The ticks of a non-null time; raises on the null time.
    unsigned checkedTicks() const;
    // This time moved by `delta` ticks round the clock, kind kept.
    kaTime shifted(long long delta) const;

    std::uint32_t value_;
};
