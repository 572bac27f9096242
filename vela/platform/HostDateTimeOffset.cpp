/*
 * Pairs a clock reading with its offset from UTC, leaving fields and calendar arithmetic to the
 * stored kaDateTime. Member calls reach that reading through checkedReading, which stops null
 * values, and arithmetic results are rebuilt by withReading with the same offset. Offsets given by
 * callers or taken from the local zone pass checkedOffset before fromStoredParts, which checks
 * nothing itself. Where an instant is needed, as in utcTicks and the difference of two values, the
 * offset is subtracted from the reading.
 */
#include "vela/platform/HostDateTimeOffset.h"

#include "vela/platform/Error.h"
#include "vela/platform/detail/CivilCalendar.h"
#include "vela/platform/detail/TickArithmetic.h"

namespace calendar = vela::calendar;

namespace {

// The range check has to come before the narrowing: 65596 would otherwise turn into 60 in 16 bits
// and look like a valid offset.
std::int16_t checkedOffset(long long offsetMinutes) {
    calendar::checkField(offsetMinutes, kaDateTimeOffset::MinOffsetMinutes, kaDateTimeOffset::MaxOffsetMinutes,
                         "offset minutes");
    return std::int16_t(offsetMinutes);
}

std::int16_t offsetOfInterval(const kaInterval& offset) {
    if (offset.isNull()) calendar::raiseNull("offset");
    // The remainder keeps the sign of the ticks, so comparing with zero catches negative fractions
    // too: -90 seconds leaves -300000000.
    if (offset.ticks() % kaInterval::TicksPerMinute != 0)
        vela::error::Error::invalidArgument("offset", "offset (not a whole number of minutes)");
    return checkedOffset(offset.ticks() / kaInterval::TicksPerMinute);
}

}  // namespace

// Delegating to the default constructor puts the null value with offset 0 in place first, so a
// null reading can simply return.
kaDateTimeOffset::kaDateTimeOffset(const kaDateTime& dateTime) : kaDateTimeOffset() {
    if (dateTime.isNull()) return;
    const int offset = dateTime.kind() == kaKind::Utc ? 0 : calendar::localOffsetMinutesAt(dateTime.ticks());
    *this = fromStoredParts(dateTime, checkedOffset(offset));
}

kaDateTimeOffset::kaDateTimeOffset(const kaDateTime& dateTime, const kaInterval& offset) : kaDateTimeOffset() {
    // The offset is checked before the reading is looked at, so a null or out-of-range offset
    // raises even when the reading is null.
    const std::int16_t minutes = offsetOfInterval(offset);
    if (!dateTime.isNull()) *this = fromStoredParts(dateTime, minutes);
}

// The ticks are what the zone's clock shows, not UTC ticks, although the reading gets kind Utc:
// the ticks of 10:00 with +60 minutes mean 09:00 UTC.
kaDateTimeOffset::kaDateTimeOffset(long long ticks, const kaInterval& offset)
    : kaDateTimeOffset(kaDateTime(ticks, kaKind::Utc), offset) {}

kaDateTimeOffset::kaDateTimeOffset(int year, int month, int day, int hour, int minute, int second,
                                   int offsetMinutes)
    : kaDateTimeOffset() {
    const std::int16_t offset = checkedOffset(offsetMinutes);
    *this = fromStoredParts(kaDateTime(year, month, day, hour, minute, second, kaKind::Utc), offset);
}

// Checking here makes the error name "dateTimeOffset"; the reading's own check would name
// "dateTime".
const kaDateTime& kaDateTimeOffset::checkedReading() const {
    if (isNull()) calendar::raiseNull("dateTimeOffset");
    return dateTime_;
}

// The offset is not looked up again, so a Local value moved across a daylight-saving change keeps
// the offset it started with.
kaDateTimeOffset kaDateTimeOffset::withReading(const kaDateTime& dateTime) const {
    return fromStoredParts(dateTime, offset_);
}

long long kaDateTimeOffset::utcTicks() const {
    // Called only for its null check, because instant() would compute a number from the null bits
    // without complaint.
    checkedReading();
    // The range limits hold for the reading, not the instant: 0001-01-01 00:30 at +60 gives
    // -18000000000.
    return instant();
}

int kaDateTimeOffset::year() const { return checkedReading().year(); }
int kaDateTimeOffset::month() const { return checkedReading().month(); }
int kaDateTimeOffset::day() const { return checkedReading().day(); }
int kaDateTimeOffset::dayOfYear() const { return checkedReading().dayOfYear(); }
int kaDateTimeOffset::hour() const { return checkedReading().hour(); }
int kaDateTimeOffset::minute() const { return checkedReading().minute(); }
int kaDateTimeOffset::second() const { return checkedReading().second(); }
int kaDateTimeOffset::millisecond() const { return checkedReading().millisecond(); }
kaDate kaDateTimeOffset::date() const { return checkedReading().date(); }
kaTime kaDateTimeOffset::timeOfDay() const { return checkedReading().timeOfDay(); }

kaDateTimeOffset kaDateTimeOffset::addYears(int years) const {
    return withReading(checkedReading().addYears(years));
}
kaDateTimeOffset kaDateTimeOffset::addMonths(int months) const {
    return withReading(checkedReading().addMonths(months));
}
kaDateTimeOffset kaDateTimeOffset::addDays(double days) const { return withReading(checkedReading().addDays(days)); }
kaDateTimeOffset kaDateTimeOffset::addHours(double hours) const {
    return withReading(checkedReading().addHours(hours));
}
kaDateTimeOffset kaDateTimeOffset::addMinutes(double minutes) const {
    return withReading(checkedReading().addMinutes(minutes));
}
kaDateTimeOffset kaDateTimeOffset::addSeconds(double seconds) const {
    return withReading(checkedReading().addSeconds(seconds));
}
kaDateTimeOffset kaDateTimeOffset::addMilliseconds(double milliseconds) const {
    return withReading(checkedReading().addMilliseconds(milliseconds));
}
kaDateTimeOffset kaDateTimeOffset::addTicks(long long ticks) const {
    return withReading(checkedReading().addTicks(ticks));
}

kaDateTimeOffset kaDateTimeOffset::operator+(const kaInterval& interval) const {
    return withReading(checkedReading() + interval);
}

kaDateTimeOffset kaDateTimeOffset::operator-(const kaInterval& interval) const {
    return withReading(checkedReading() - interval);
}

kaInterval kaDateTimeOffset::operator-(const kaDateTimeOffset& other) const {
    // Checked here so that the error names "other"; utcTicks would report "dateTimeOffset" for
    // either operand.
    if (other.isNull()) calendar::raiseNull("other");
    return kaInterval::fromTicks(utcTicks() - other.utcTicks());
}

kaDateTimeOffset kaDateTimeOffset::now() {
    // Reading and offset come from a single clock reading, since two separate reads could fall on
    // either side of a zone change and disagree.
    const calendar::ClockReading clock = calendar::readClock();
    const kaDateTime reading(clock.utcTicks + clock.localOffsetMinutes * kaInterval::TicksPerMinute, kaKind::Local);
    return fromStoredParts(reading, checkedOffset(clock.localOffsetMinutes));
}

kaDateTimeOffset kaDateTimeOffset::utcNow() {
    return fromStoredParts(kaDateTime(calendar::readClock().utcTicks, kaKind::Utc), 0);
}
