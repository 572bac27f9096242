// kaDateTimeOffset, the host database layer's date-time with its offset from
// UTC.
//
// A clock reading (a kaDateTime, 8 bytes) followed by the offset of that clock
// from UTC in minutes east, a signed 16-bit number, the whole padded with
// zeros to 16 bytes; the value classes of the data layer read and write those
// bits directly, so the layout is fixed. The reading is what a clock in that
// zone showed (10:00 with offset +60 is 09:00 UTC). Offsets made here lie
// within +-18 hours: today's zones reach +-14, and the local mean times that
// zones kept before standard time (Manila's was -15:56) stay inside 18.
//
// A date-time-offset is null when its date-time part is null; the default one
// is null with offset 0. Null orders before every other value and equals only
// null. Others compare as instants, by the reading less the offset, so 10:00
// at +60 equals 09:00 at 0.
//
// Failures: those of kaDateTime for the reading; an offset out of range raises
// vela::error::Error::outOfRange ("offset minutes") and one that is not whole
// minutes raises vela::error::Error::invalidArgument ("offset", ...);
// operations that need a value raise invalidArgument ("dateTimeOffset",
// "null value") on the null value.
#pragma once

#include <cstdint>

#include "vela/platform/Export.h"
#include "vela/platform/HostDateTime.h"
#include "vela/platform/HostInterval.h"

class VELA_API kaDateTimeOffset {
public:
    static constexpr int MinOffsetMinutes = -1080;
    static constexpr int MaxOffsetMinutes = 1080;

    // The null value, offset 0.
    constexpr kaDateTimeOffset() noexcept : dateTime_(), offset_(0), reserved16_(0), reserved32_(0) {}
    // A Utc reading gets offset 0; a Local or Unspecified one the local
    // zone's offset in force at that reading. A null reading gives the null
    // value.
    explicit kaDateTimeOffset(const kaDateTime& dateTime);
    // The reading unchanged (null gives the null value, offset 0) with the
    // offset, which must be whole minutes within +-18 hours.
    kaDateTimeOffset(const kaDateTime& dateTime, const kaInterval& offset);
    // The reading of the ticks with kind Utc, and the offset.
    kaDateTimeOffset(long long ticks, const kaInterval& offset);
    // The reading of the fields with kind Utc, and the offset in minutes.
    kaDateTimeOffset(int year, int month, int day, int hour, int minute, int second, int offsetMinutes);

    // The parts as they stand, valid or not.
    static constexpr kaDateTimeOffset fromStoredParts(kaDateTime dateTime, std::int16_t offsetMinutes) noexcept {
        return kaDateTimeOffset(dateTime, offsetMinutes, Stored{});
    }
    constexpr const kaDateTime& dateTime() const noexcept { return dateTime_; }
    constexpr int offsetMinutes() const noexcept { return offset_; }
    constexpr bool isNull() const noexcept { return dateTime_.isNull(); }
    constexpr long long ticks() const noexcept { return dateTime_.ticks(); }
    constexpr kaKind kind() const noexcept { return dateTime_.kind(); }
    // The instant as UTC ticks (the reading less the offset); raises on the
    // null value.
    long long utcTicks() const;

    // Fields of the reading; raise on the null value.
    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    kaDate date() const;
    kaTime timeOfDay() const;

    // Arithmetic on the reading, keeping the offset (as kaDateTime).
    kaDateTimeOffset addYears(int years) const;
    kaDateTimeOffset addMonths(int months) const;
    kaDateTimeOffset addDays(double days) const;
    kaDateTimeOffset addHours(double hours) const;
    kaDateTimeOffset addMinutes(double minutes) const;
    kaDateTimeOffset addSeconds(double seconds) const;
    kaDateTimeOffset addMilliseconds(double milliseconds) const;
    kaDateTimeOffset addTicks(long long ticks) const;
    kaDateTimeOffset operator+(const kaInterval& interval) const;
    kaDateTimeOffset operator-(const kaInterval& interval) const;
    // The span between the two instants.
    kaInterval operator-(const kaDateTimeOffset& other) const;

    // The local clock with the local offset (reading kind Local), and the UTC
    // clock with offset 0 (reading kind Utc).
    static kaDateTimeOffset now();
    static kaDateTimeOffset utcNow();

    friend bool operator==(const kaDateTimeOffset& a, const kaDateTimeOffset& b) noexcept {
        return a.isNull() == b.isNull() && (a.isNull() || a.instant() == b.instant());
    }
    friend bool operator!=(const kaDateTimeOffset& a, const kaDateTimeOffset& b) noexcept { return !(a == b); }
    friend bool operator<(const kaDateTimeOffset& a, const kaDateTimeOffset& b) noexcept {
        return !b.isNull() && (a.isNull() || a.instant() < b.instant());
    }
    friend bool operator>(const kaDateTimeOffset& a, const kaDateTimeOffset& b) noexcept { return b < a; }
    friend bool operator<=(const kaDateTimeOffset& a, const kaDateTimeOffset& b) noexcept { return !(b < a); }
    friend bool operator>=(const kaDateTimeOffset& a, const kaDateTimeOffset& b) noexcept { return !(a < b); }

private:
    struct Stored {};
    constexpr kaDateTimeOffset(kaDateTime dateTime, std::int16_t offset, Stored) noexcept
        : dateTime_(dateTime), offset_(offset), reserved16_(0), reserved32_(0) {}

    // Reading less offset, unchecked; cannot overflow for any stored bits.
    constexpr long long instant() const noexcept { return ticks() - (long long)offset_ * kaInterval::TicksPerMinute; }
    // The same offset with another reading.
    kaDateTimeOffset withReading(const kaDateTime& dateTime) const;
    const kaDateTime& checkedReading() const;

    kaDateTime dateTime_;
    std::int16_t offset_;
    // Always zero, so that equal values have equal bytes.
    std::uint16_t reserved16_;
    std::uint32_t reserved32_;
};
