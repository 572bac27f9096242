// kaDate, the host database layer's calendar date.
//
// A date counts days on the proleptic Gregorian calendar, day 0 being
// 0001-01-01 and day 3652058 being 9999-12-31; nothing before or after is a
// date. Its stored value is the day count shifted left by one bit, an unsigned
// 32-bit number whose lowest bit is always 0; the value classes of the data
// layer read and write those bits directly, so the layout is fixed.
//
// The default date is null. The null date is the stored value
// smNullTicksValue, 0xFFFFFFFF: its lowest bit is set, which no valid stored
// value has, so it cannot be mistaken for a date. Null orders before every
// other date and equals only null.
//
// Failures: a field out of range (month 13, 30 February, year 0 or 10000)
// and arithmetic that leaves 0001-01-01..9999-12-31 raise
// vela::error::Error::outOfRange naming the field ("year", "month", "day",
// "date ticks"); operations that need a value raise
// vela::error::Error::invalidArgument ("date", "null value") on the null date.
// Nothing wraps into another date.
#pragma once

#include <cstdint>

#include "vela/platform/DateTimeRecords.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostInterval.h"

class VELA_API kaDate {
public:
    static constexpr unsigned TicksPerDay = 1;
    static constexpr unsigned MinTicks = 0;
    static constexpr unsigned MaxTicks = 3652058;
    static constexpr std::uint32_t smNullTicksValue = 0xFFFFFFFFu;

    // The null date.
    constexpr kaDate() noexcept : value_(smNullTicksValue) {}
    kaDate(int year, int month, int day);
    explicit kaDate(const d_Date& record);
    explicit kaDate(const kaSQLdate& record);
    // The null date when the record's isNull is set.
    explicit kaDate(const kaSQLnull_date& record);
    explicit kaDate(const kajDate& record);

    // Raises outOfRange ("date ticks") above MaxTicks.
    static kaDate fromTicks(unsigned ticks);
    // The stored bits as they stand, valid or not.
    static constexpr kaDate fromStoredValue(std::uint32_t stored) noexcept { return kaDate(stored, Stored{}); }
    constexpr std::uint32_t storedValue() const noexcept { return value_; }
    constexpr bool isNull() const noexcept { return value_ == smNullTicksValue; }
    // The stored value shifted right; not checked.
    constexpr unsigned ticks() const noexcept { return value_ >> 1; }

    // Fields of the date; raise on the null date (and on stored bits that are
    // not a date).
    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;  // 1..366

    // Calendar years and months: a day past the end of the new month becomes
    // its last day (31 March minus one month is 28 or 29 February).
    kaDate addYears(int years) const;
    kaDate addMonths(int months) const;
    kaDate addDays(int days) const;
    // The interval's whole days (its parts below a day are dropped, toward
    // zero) added or taken away.
    kaDate operator+(const kaInterval& interval) const;
    kaDate operator-(const kaInterval& interval) const;
    // The span from `other` to this date, in whole days.
    kaInterval operator-(const kaDate& other) const;

    // The records of this date; raise on the null date, except into the
    // nullable record, which then has isNull set and zero fields.
    void convert(d_Date& record) const;
    void convert(kaSQLdate& record) const;
    void convert(kaSQLnull_date& record) const;
    void convert(kajDate& record) const;

    // The local date of the system clock.
    static kaDate today();
    // Raise outOfRange for a year outside 1..9999 or a month outside 1..12.
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    // Null first, then by day.
    friend constexpr bool operator==(const kaDate& a, const kaDate& b) noexcept { return a.value_ == b.value_; }
    friend constexpr bool operator!=(const kaDate& a, const kaDate& b) noexcept { return !(a == b); }
    friend constexpr bool operator<(const kaDate& a, const kaDate& b) noexcept {
        return !b.isNull() && (a.isNull() || a.value_ < b.value_);
    }
    friend constexpr bool operator>(const kaDate& a, const kaDate& b) noexcept { return b < a; }
    friend constexpr bool operator<=(const kaDate& a, const kaDate& b) noexcept { return !(b < a); }
    friend constexpr bool operator>=(const kaDate& a, const kaDate& b) noexcept { return !(a < b); }

private:
    struct Stored {};
    constexpr kaDate(std::uint32_t stored, Stored) noexcept : value_(stored) {}

    // The day number of a non-null date; raises on the null date.
    long long dayNumber() const;

    std::uint32_t value_;
};
