/*
 * Splits, converts and combines time spans on top of the host interval, which does the arithmetic
 * and holds the only state. Operations that need a value first pass their null test to
 * requireValue, then work on ticks() or hand over to the host and wrap its result. Factories and
 * constructors leave conversion to the host type.
 */
#include "vela/data/Interval.h"

#include "vela/data/detail/RequireValue.h"

namespace vela {
namespace data {

using detail::requireValue;

// fromTicks takes plain ticks, while the host stores them doubled: 1 tick is stored as 2.
Interval::Interval(long long ticks) : host_(kaInterval::fromTicks(ticks)) {}
Interval::Interval(int hours, int minutes, int seconds) : host_(hours, minutes, seconds) {}
Interval::Interval(int days, int hours, int minutes, int seconds) : host_(days, hours, minutes, seconds) {}
Interval::Interval(int days, int hours, int minutes, int seconds, int milliseconds)
    : host_(days, hours, minutes, seconds, milliseconds) {}
Interval::Interval(const d_Interval& record) : host_(record) {}

void Interval::convert(d_Interval& record) const {
    // The argument is the null test itself: true means that the value is absent and is reported.
    requireValue(isNull());
    host_.convert(record);
}

int Interval::days() const {
    requireValue(isNull());
    // The quotient fits an int: the largest interval, 4320000000000000000 ticks, is 5000000 days.
    return int(ticks() / TicksPerDay);
}

int Interval::hours() const {
    requireValue(isNull());
    // The remainder drops whole days before the division: 25 hours give 1 here and 1 in days(),
    // and -25 hours give -1 in both.
    return int(ticks() % TicksPerDay / TicksPerHour);
}

int Interval::minutes() const {
    requireValue(isNull());
    return int(ticks() % TicksPerHour / TicksPerMinute);
}

int Interval::seconds() const {
    requireValue(isNull());
    return int(ticks() % TicksPerMinute / TicksPerSecond);
}

int Interval::milliseconds() const {
    requireValue(isNull());
    return int(ticks() % TicksPerSecond / TicksPerMillisecond);
}

int Interval::microseconds() const {
    requireValue(isNull());
    // Counted from the whole second, not from the millisecond: 1.234567 seconds give 234567 here
    // and 234 in milliseconds().
    return int(ticks() % TicksPerSecond / TicksPerMicrosecond);
}

double Interval::totalDays() const {
    requireValue(isNull());
    // Both sides become double before dividing, so 36 hours give 1.5.
    return double(ticks()) / double(TicksPerDay);
}

double Interval::totalHours() const {
    requireValue(isNull());
    return double(ticks()) / double(TicksPerHour);
}

double Interval::totalMinutes() const {
    requireValue(isNull());
    return double(ticks()) / double(TicksPerMinute);
}

double Interval::totalSeconds() const {
    requireValue(isNull());
    return double(ticks()) / double(TicksPerSecond);
}

Interval Interval::duration() const {
    requireValue(isNull());
    return Interval(host_.duration());
}

Interval Interval::negate() const {
    requireValue(isNull());
    return Interval(host_.negate());
}

Interval Interval::operator+(const Interval& other) const {
    // One null operand is enough to refuse the sum.
    requireValue(isNull() || other.isNull());
    return Interval(host_ + other.host_);
}

Interval Interval::operator-(const Interval& other) const {
    requireValue(isNull() || other.isNull());
    return Interval(host_ - other.host_);
}

Interval Interval::fromDays(double days) { return Interval(kaInterval::fromDays(days)); }
Interval Interval::fromHours(double hours) { return Interval(kaInterval::fromHours(hours)); }
Interval Interval::fromMinutes(double minutes) { return Interval(kaInterval::fromMinutes(minutes)); }
Interval Interval::fromSeconds(double seconds) { return Interval(kaInterval::fromSeconds(seconds)); }
Interval Interval::fromMilliseconds(double milliseconds) {
    return Interval(kaInterval::fromMilliseconds(milliseconds));
}

}  // namespace data
}  // namespace vela
