/*
 * Implements a nullable time of day as a thin layer over the host's tick count. Arithmetic, record
 * conversion and the clock go to the host value, while the clock fields are cut out of the ticks
 * by division and remainder. Operations that need a value first pass their null flag to
 * requireValue, so the host calls after it see real ticks. Comparing a Utc time with a Local one
 * moves the Utc side to local time first.
 */
#include "vela/data/Time.h"

#include "vela/data/detail/RequireValue.h"
#include "vela/platform/Error.h"
#include "vela/platform/HostTimeZone.h"

namespace vela {
namespace data {

using detail::requireValue;

namespace {

// A plain number cast, so both enumerations must keep the same values; kind() in the header casts
// back the same way.
kaKind hostKind(DateTimeKind::type kind) { return kaKind(unsigned(kind)); }

}  // namespace

Time::Time(unsigned int ticks) : host_(ticks) {}
Time::Time(unsigned int ticks, DateTimeKind::type kind) : host_(ticks, hostKind(kind)) {}
Time::Time(int hour, int minute, int second, DateTimeKind::type kind)
    : host_(hour, minute, second, hostKind(kind)) {}
Time::Time(int hour, int minute, int second, int millisecond, DateTimeKind::type kind)
    : host_(hour, minute, second, millisecond, hostKind(kind)) {}

Time::Time(int hour, int minute, int second, int millisecond, int microsecond, DateTimeKind::type kind)
    : host_(hour, minute, second, millisecond, hostKind(kind)) {
    // The initializer has already checked hour to millisecond, so a bad hour is raised before a
    // bad microsecond. 250 passes here and adds 250 / 100 = 2 ticks, which microsecond() gives
    // back as 200.
    if (microsecond < 0 || microsecond > 999)
        vela::error::Error::outOfRange((long long)microsecond, 0LL, 999LL, "microsecond");
    // Below the millisecond only whole ticks of 100 microseconds are kept, the
    // rest cut off toward zero (integer division, so that no rounding of a
    // decimal fraction can lose a tick). At most 9 ticks after .999 is still
    // the same second, so nothing goes round midnight.
    host_ = host_.addTicks(microsecond / 100);
}

Time::Time(const d_Time& record) : host_(record) {}
Time::Time(const kaSQLtime& record) : host_(record) {}
Time::Time(const kaSQLnull_time& record) : host_(record) {}
Time::Time(const kajTime& record) : host_(record) {}

void Time::convert(d_Time& record) const {
    requireValue(isNull());
    host_.convert(record);
}

void Time::convert(kaSQLtime& record) const {
    requireValue(isNull());
    host_.convert(record);
}

// The nullable record can carry null, so this overload alone skips the check.
void Time::convert(kaSQLnull_time& record) const { host_.convert(record); }

void Time::convert(kajTime& record) const {
    requireValue(isNull());
    host_.convert(record);
}

// For example 13:45:30.1234 is 495301234 ticks, and 495301234 / 36000000 = 13.
int Time::hour() const {
    requireValue(isNull());
    return int(ticks() / TicksPerHour);
}

int Time::minute() const {
    requireValue(isNull());
    return int(ticks() % TicksPerHour / TicksPerMinute);
}

int Time::second() const {
    requireValue(isNull());
    return int(ticks() % TicksPerMinute / TicksPerSecond);
}

int Time::millisecond() const {
    requireValue(isNull());
    return int(ticks() % TicksPerSecond / TicksPerMillisecond);
}

// The last decimal digit of the ticks counts units of 100 microseconds: 495301234 ends in 4,
// giving 400.
int Time::microsecond() const {
    requireValue(isNull());
    return int(ticks() % 10 * 100);
}

Time Time::addHours(double hours) const {
    requireValue(isNull());
    return Time(host_.addHours(hours));
}

Time Time::addMinutes(double minutes) const {
    requireValue(isNull());
    return Time(host_.addMinutes(minutes));
}

Time Time::addSeconds(double seconds) const {
    requireValue(isNull());
    return Time(host_.addSeconds(seconds));
}

Time Time::addMilliseconds(double milliseconds) const {
    requireValue(isNull());
    return Time(host_.addMilliseconds(milliseconds));
}

Time Time::addTicks(long long ticks) const {
    requireValue(isNull());
    return Time(host_.addTicks(ticks));
}

Time Time::operator+(const Interval& interval) const {
    // Joining the two flags lets one check refuse a null on either side.
    requireValue(isNull() || interval.isNull());
    return Time(host_ + interval.host());
}

Time Time::operator-(const Interval& interval) const {
    requireValue(isNull() || interval.isNull());
    return Time(host_ - interval.host());
}

Interval Time::operator-(const Time& other) const {
    requireValue(isNull() || other.isNull());
    return Interval(host_ - other.host_);
}

Time Time::now() { return Time(kaTime::now()); }
Time Time::utcNow() { return Time(kaTime::utcNow()); }

// The host's addMinutes keeps the kind, so the time is rebuilt from its ticks to mark it Local.
// With 120 minutes east, 23:30 Utc becomes 01:30 Local.
Time Time::toLocal() const {
    const kaTime moved = host_.addMinutes(kasTimeZoneMinutesEast());
    return Time(kaTime(moved.ticks(), kaKind::Local));
}

int Time::compareTo(const Time& other) const {
    if (!isNull() && !other.isNull()) {
        const DateTimeKind::type mine = kind();
        const DateTimeKind::type theirs = other.kind();
        if (mine != DateTimeKind::Unspecified && theirs != DateTimeKind::Unspecified && mine != theirs) {
            // One side is Utc and the other Local here; converting the Utc side in its own place
            // keeps the sign of the result.
            if (mine == DateTimeKind::Utc) return detail::compareNullsFirst(toLocal(), other);
            return detail::compareNullsFirst(*this, other.toLocal());
        }
    }
    return detail::compareNullsFirst(*this, other);
}

}  // namespace data
}  // namespace vela
