// kaDateTime, the host database layer's date and time of day.
//
// A date-time counts 100-nanosecond ticks from 0001-01-01 00:00 on the
// proleptic Gregorian calendar, 0 to 3155378975999999999 (9999-12-31
// 23:59:59.9999999), and carries a kind: what clock the reading is on (see
// HostDateTimeKind.h). Its stored value is the tick count shifted left by two
// bits with the kind in bits 0 and 1, an unsigned 64-bit number; the value
// classes of the data layer read and write those bits directly, so the layout
// is fixed. Tick units are those of kaInterval (kaInterval::TicksPerDay and
// the rest).
//
// The default date-time is null. The null date-time is the stored value
// smNullTicksValue, all 64 bits set: its tick part, 4611686018427387903, is
// beyond the last valid tick, so no valid date-time has those bits. Null
// orders before every other date-time and equals only null; other date-times
// compare by their ticks alone, whatever their kinds.
//
// Failures: a calendar or clock field out of range (month 13, 30 February,
// hour 24, minute 60) raises vela::error::Error::outOfRange naming the field,
// and so does arithmetic that leaves 0001-01-01..9999-12-31 ("date-time
// ticks", or "year" for calendar months and years): nothing wraps. An
// infinite or NaN amount and a kind number above 3 raise
// vela::error::Error::invalidArgument; operations that need a value raise
// invalidArgument ("dateTime", "null value") on the null date-time.
#pragma once

#include <cstdint>

#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostDate.h"
#include "vela/platform/HostDateTimeKind.h"
#include "vela/platform/HostInterval.h"
#include "vela/platform/HostTime.h"

class VELA_API kaDateTime {
public:
    using Kind = kaKind;

    static constexpr long long MinTicks = 0LL;
    static constexpr long long MaxTicks = 3155378975999999999LL;
    static constexpr std::uint64_t smNullTicksValue = 0xFFFFFFFFFFFFFFFFull;

    // The null date-time.
    constexpr kaDateTime() noexcept : value_(smNullTicksValue) {}
    kaDateTime(long long ticks, Kind kind);
    // The kind given as its number, 0 to 3, as it is kept in stored bits.
    kaDateTime(long long ticks, int kind);
    // Midnight, kind Unspecified.
    kaDateTime(int year, int month, int day);
    kaDateTime(int year, int month, int day, int hour, int minute, int second, Kind kind);
    kaDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind);
    // The date at the time of day, with the time's kind; raises when either is
    // null.
    kaDateTime(const kaDate& date, const kaTime& time);
    // Midnight of the date, kind Unspecified.
    explicit kaDateTime(const kaDate& date);
    // The time of day on 0001-01-01, with the time's kind.
    explicit kaDateTime(const kaTime& time);
    // Kind Unspecified.
    explicit kaDateTime(const d_Timestamp& record);
    explicit kaDateTime(const kaSQLtimestamp& record);
    // The null date-time when the record's isNull is set.
    explicit kaDateTime(const kaSQLnull_timestamp& record);
    explicit kaDateTime(const kajTimestamp& record);

    // The stored bits as they stand, valid or not.
    static constexpr kaDateTime fromStoredValue(std::uint64_t stored) noexcept { return kaDateTime(stored, Stored{}); }
    constexpr std::uint64_t storedValue() const noexcept { return value_; }
    constexpr bool isNull() const noexcept { return value_ == smNullTicksValue; }
    // The stored value shifted right by two; not checked.
    constexpr long long ticks() const noexcept { return (long long)(value_ >> 2); }
    // From bits 0 and 1: Local, Utc, or Unspecified for 0, 3 and the null
    // date-time.
    constexpr Kind kind() const noexcept {
        return isNull() ? Kind::Unspecified
                        : ((value_ & 3u) == 1u ? Kind::Local : (value_ & 3u) == 2u ? Kind::Utc : Kind::Unspecified);
    }

    // Fields; raise on the null date-time.
    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;  // 1..366
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    kaDate date() const;
    // The time of day with this kind, cut to the time's 100-microsecond ticks.
    kaTime timeOfDay() const;

    // Calendar years and months, keeping the time of day: a day past the end
    // of the new month becomes its last day.
    kaDateTime addYears(int years) const;
    kaDateTime addMonths(int months) const;
    // Amounts are rounded to the nearest tick; the kind is kept.
    kaDateTime addDays(double days) const;
    kaDateTime addHours(double hours) const;
    kaDateTime addMinutes(double minutes) const;
    kaDateTime addSeconds(double seconds) const;
    kaDateTime addMilliseconds(double milliseconds) const;
    kaDateTime addTicks(long long ticks) const;
    kaDateTime operator+(const kaInterval& interval) const;
    kaDateTime operator-(const kaInterval& interval) const;
    // The span from `other` to this date-time; kinds are not looked at.
    kaInterval operator-(const kaDateTime& other) const;

    // The records of this date-time; raise on the null date-time, except into
    // the nullable record, which then has isNull set and zero fields.
    void convert(d_Timestamp& record) const;
    void convert(kaSQLtimestamp& record) const;
    void convert(kaSQLnull_timestamp& record) const;
    void convert(kajTimestamp& record) const;

    // The system clock: local with kind Local, UTC with kind Utc, and the
    // local midnight of today with kind Local.
    static kaDateTime now();
    static kaDateTime utcNow();
    static kaDateTime today();

    friend constexpr bool operator==(const kaDateTime& a, const kaDateTime& b) noexcept {
        return a.isNull() == b.isNull() && (a.isNull() || a.ticks() == b.ticks());
    }
    friend constexpr bool operator!=(const kaDateTime& a, const kaDateTime& b) noexcept { return !(a == b); }
    friend constexpr bool operator<(const kaDateTime& a, const kaDateTime& b) noexcept {
        return !b.isNull() && (a.isNull() || a.ticks() < b.ticks());
    }
    friend constexpr bool operator>(const kaDateTime& a, const kaDateTime& b) noexcept { return b < a; }
    friend constexpr bool operator<=(const kaDateTime& a, const kaDateTime& b) noexcept { return !(b < a); }
    friend constexpr bool operator>=(const kaDateTime& a, const kaDateTime& b) noexcept { return !(a < b); }

private:
    struct Stored {};
    constexpr kaDateTime(std::uint64_t stored, Stored) noexcept : value_(stored) {}

    // The ticks of a non-null date-time; raises on the null date-time.
    long long checkedTicks() const;

    std::uint64_t value_;
};
