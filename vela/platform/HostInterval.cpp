/*
 * Builds intervals from fields, records and fractional amounts, combines them, and splits them
 * back into a record. Sums are formed in WideTicks and range-checked there before they are
 * narrowed, and the results end in fromTicks, which checks the limits again and stores the count.
 * Operations on existing intervals refuse null operands before reading their ticks.
 */
#include "vela/platform/HostInterval.h"

#include "vela/platform/Error.h"
#include "vela/platform/detail/CivilCalendar.h"
#include "vela/platform/detail/TickArithmetic.h"

namespace {

using vela::calendar::WideTicks;

kaInterval intervalOf(WideTicks ticks, const char* name = "interval ticks") {
    return kaInterval::fromTicks(vela::calendar::checkedTicks(ticks, kaInterval::MinTicks, kaInterval::MaxTicks, name));
}

// fromDays and its kin check the amount itself, so that the message speaks of
// days (or hours, ...) rather than of ticks.
kaInterval fromAmount(double amount, long long ticksPerUnit, const char* unit) {
    const WideTicks ticks = vela::calendar::ticksOfAmount(amount, ticksPerUnit, unit);
    if (ticks < kaInterval::MinTicks || ticks > kaInterval::MaxTicks) {
        const double limit = double(kaInterval::MaxTicks) / double(ticksPerUnit);
        vela::error::Error::outOfRange(amount, -limit, limit, unit);
    }
    // Narrowing loses nothing here, as the ticks have just been found to lie within the interval
    // limits.
    return kaInterval::fromTicks((long long)ticks);
}

}  // namespace

kaInterval::kaInterval(int hours, int minutes, int seconds) : kaInterval(0, hours, minutes, seconds, 0) {}

kaInterval::kaInterval(int days, int hours, int minutes, int seconds) : kaInterval(days, hours, minutes, seconds, 0) {}

// Only the total is range-checked, so fields may have any size and mixed signs: 25 hours and -30
// minutes make 24 hours 30 minutes. Each field is widened before multiplying because 20000000 days
// alone are 17280000000000000000 ticks, too many for a signed 64-bit number.
kaInterval::kaInterval(int days, int hours, int minutes, int seconds, int milliseconds)
    : kaInterval(intervalOf(WideTicks(days) * TicksPerDay + WideTicks(hours) * TicksPerHour +
                            WideTicks(minutes) * TicksPerMinute + WideTicks(seconds) * TicksPerSecond +
                            WideTicks(milliseconds) * TicksPerMillisecond)) {}

// Nanoseconds below a whole tick are dropped toward zero: 250 gives 2 ticks and -250 gives -2.
kaInterval::kaInterval(const d_Interval& record)
    : kaInterval(intervalOf(WideTicks(record.days) * TicksPerDay + WideTicks(record.hours) * TicksPerHour +
                            WideTicks(record.minutes) * TicksPerMinute + WideTicks(record.seconds) * TicksPerSecond +
                            WideTicks(record.nanoseconds) / 100)) {}

// The value handed on for storage is twice the tick count, leaving bit 0 clear: 5 ticks become 10.
kaInterval kaInterval::fromTicks(long long ticks) {
    vela::calendar::checkField(ticks, MinTicks, MaxTicks, "interval ticks");
    // Multiplying rather than shifting: shifting a negative number left is
    // undefined in this language version.
    return fromStoredValue(std::int64_t(ticks) * 2);
}

kaInterval kaInterval::fromDays(double days) { return fromAmount(days, TicksPerDay, "days"); }
kaInterval kaInterval::fromHours(double hours) { return fromAmount(hours, TicksPerHour, "hours"); }
kaInterval kaInterval::fromMinutes(double minutes) { return fromAmount(minutes, TicksPerMinute, "minutes"); }
kaInterval kaInterval::fromSeconds(double seconds) { return fromAmount(seconds, TicksPerSecond, "seconds"); }
kaInterval kaInterval::fromMilliseconds(double milliseconds) {
    return fromAmount(milliseconds, TicksPerMillisecond, "milliseconds");
}

kaInterval kaInterval::duration() const {
    if (isNull()) vela::calendar::raiseNull("interval");
    return fromTicks(ticks() < 0 ? -ticks() : ticks());
}

kaInterval kaInterval::negate() const {
    if (isNull()) vela::calendar::raiseNull("interval");
    return fromTicks(-ticks());
}

kaInterval kaInterval::operator+(const kaInterval& other) const {
    if (isNull()) vela::calendar::raiseNull("interval");
    if (other.isNull()) vela::calendar::raiseNull("other");
    // Widening one operand makes the whole addition wide, so the sum reaches the range check
    // without wrapping.
    return intervalOf(WideTicks(ticks()) + other.ticks());
}

kaInterval kaInterval::operator-(const kaInterval& other) const {
    if (isNull()) vela::calendar::raiseNull("interval");
    if (other.isNull()) vela::calendar::raiseNull("other");
    return intervalOf(WideTicks(ticks()) - other.ticks());
}

// Each remainder strips the larger units before the division, and the parts share the interval's
// sign: -90 minutes gives hours -1 and minutes -30. Summing the parts in the record constructor
// restores the same ticks.
void kaInterval::convert(d_Interval& record) const {
    if (isNull()) vela::calendar::raiseNull("interval");
    const long long t = ticks();
    record = d_Interval{};
    record.days = int(t / TicksPerDay);
    record.hours = short(t % TicksPerDay / TicksPerHour);
    record.minutes = short(t % TicksPerHour / TicksPerMinute);
    record.seconds = short(t % TicksPerMinute / TicksPerSecond);
    // The multiplication happens in 64 bits and its result is at most 999999900 either way, so it
    // fits an int.
    record.nanoseconds = int(t % TicksPerSecond * 100);
}
