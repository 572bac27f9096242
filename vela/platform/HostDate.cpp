/*
 * Turns calendar fields, foreign records and intervals into kaDate's stored day count and back.
 * New dates are made through dateOfDayNumber, which checks the range and shifts the count into
 * place, while reading goes through dayNumber(), which refuses null. Between the two, arithmetic
 * runs on long long day numbers, so a result outside the calendar is seen before it is narrowed to
 * 32 bits.
 */
#include "vela/platform/HostDate.h"

#include "vela/platform/detail/CivilCalendar.h"

namespace calendar = vela::calendar;

namespace {

kaDate dateOfDayNumber(long long dayNumber) {
    // The check must precede the cast, which would otherwise fold a negative or huge count into
    // some other date. Day 1, 0001-01-02, is stored as 2.
    calendar::checkField(dayNumber, 0, calendar::MaxDayNumber, "date ticks");
    return kaDate::fromStoredValue(std::uint32_t(dayNumber) << 1);
}

}  // namespace

kaDate::kaDate(int year, int month, int day) : kaDate(dateOfDayNumber(calendar::dayNumberOf(year, month, day))) {}

kaDate::kaDate(const d_Date& record) : kaDate(record.year, record.month, record.day) {}

kaDate::kaDate(const kaSQLdate& record) : kaDate(record.year, record.month, record.day) {}

// The record's fields are read only when isNull is clear, so a null record may hold values that
// are no date.
kaDate::kaDate(const kaSQLnull_date& record) : kaDate(record.isNull ? kaDate() : kaDate(record.value)) {}

kaDate::kaDate(const kajDate& record) : kaDate() {
    // Checked before the addition so that an extreme epoch day cannot overflow.
    calendar::checkField(record.epochDay, -calendar::UnixEpochDayNumber,
                         calendar::MaxDayNumber - calendar::UnixEpochDayNumber, "epoch day");
    *this = dateOfDayNumber(record.epochDay + calendar::UnixEpochDayNumber);
}

kaDate kaDate::fromTicks(unsigned ticks) { return dateOfDayNumber(ticks); }

long long kaDate::dayNumber() const {
    // Null is tested first because its ticks() would be 2147483647 and would be reported as a
    // range error instead.
    if (isNull()) calendar::raiseNull("date");
    calendar::checkField(ticks(), 0, calendar::MaxDayNumber, "date ticks");
    return ticks();
}

int kaDate::year() const { return calendar::civilDateOf(dayNumber()).year; }
int kaDate::month() const { return calendar::civilDateOf(dayNumber()).month; }
int kaDate::day() const { return calendar::civilDateOf(dayNumber()).day; }
int kaDate::dayOfYear() const { return calendar::dayOfYearOf(dayNumber()); }

kaDate kaDate::addYears(int years) const {
    return dateOfDayNumber(calendar::addYearsToDayNumber(dayNumber(), years));
}

kaDate kaDate::addMonths(int months) const {
    return dateOfDayNumber(calendar::addMonthsToDayNumber(dayNumber(), months));
}

// The sum is formed in long long, so no int can overflow it before the range check.
kaDate kaDate::addDays(int days) const { return dateOfDayNumber(dayNumber() + days); }

kaDate kaDate::operator+(const kaInterval& interval) const {
    if (interval.isNull()) calendar::raiseNull("interval");
    // Division truncates toward zero: 36 hours adds one day, and minus 36 hours takes away one
    // day, not two.
    return dateOfDayNumber(dayNumber() + interval.ticks() / kaInterval::TicksPerDay);
}

kaDate kaDate::operator-(const kaInterval& interval) const {
    if (interval.isNull()) calendar::raiseNull("interval");
    return dateOfDayNumber(dayNumber() - interval.ticks() / kaInterval::TicksPerDay);
}

kaInterval kaDate::operator-(const kaDate& other) const {
    if (other.isNull()) calendar::raiseNull("other");
    // Even the full calendar span, 3652058 days, fits in long long when expressed in interval
    // ticks.
    return kaInterval::fromTicks((dayNumber() - other.dayNumber()) * kaInterval::TicksPerDay);
}

void kaDate::convert(d_Date& record) const {
    // The day number is taken before the record is touched, so a null date raises and leaves the
    // caller's record as it was.
    const calendar::CivilDate civil = calendar::civilDateOf(dayNumber());
    record = d_Date{};
    record.year = short(civil.year);
    record.month = short(civil.month);
    record.day = short(civil.day);
}

void kaDate::convert(kaSQLdate& record) const {
    const calendar::CivilDate civil = calendar::civilDateOf(dayNumber());
    record = kaSQLdate{};
    record.year = short(civil.year);
    record.month = (unsigned char)civil.month;
    record.day = (unsigned char)civil.day;
}

void kaDate::convert(kaSQLnull_date& record) const {
    record = kaSQLnull_date{};
    record.isNull = isNull();
    if (!record.isNull) convert(record.value);
}

// Days before 1970-01-01 come out negative.
void kaDate::convert(kajDate& record) const { record.epochDay = dayNumber() - calendar::UnixEpochDayNumber; }

kaDate kaDate::today() {
    const calendar::ClockReading clock = calendar::readClock();
    // The offset is added before dividing into days, since it can move the date: 23:30 UTC at an
    // offset of 60 minutes is already the next day.
    const long long localTicks = clock.utcTicks + clock.localOffsetMinutes * kaInterval::TicksPerMinute;
    return dateOfDayNumber(localTicks / kaInterval::TicksPerDay);
}

bool kaDate::isLeapYear(int year) { return calendar::isLeapYear(year); }

int kaDate::daysInMonth(int year, int month) { return calendar::daysInMonth(year, month); }
