/*
 * Turns clock fields, records and system clock readings into times of day, and moves or subtracts
 * them. Each constructor that is handed a value, apart from a null record, ends in the one taking
 * ticks and a kind, which checks both and packs them into one word. Readers and arithmetic fetch
 * their ticks through checkedTicks, which refuses the null time and stored bits beyond a day. Sums
 * with amounts and intervals all finish in shifted, where the wrap at midnight happens and the
 * kind bits are carried over.
 */
#include "vela/platform/HostTime.h"

#include <limits>

#include "vela/platform/detail/CivilCalendar.h"
#include "vela/platform/detail/TickArithmetic.h"

namespace calendar = vela::calendar;

namespace {

constexpr long long DateTimeTicksPerTimeTick = 1000;  // 100 ns into 100 us

// Each field is checked before its cast to unsigned, so a negative one raises instead of turning
// into a huge count. The largest sum, 23:59:59.999, is 863999990 ticks, still inside MaxTicks.
unsigned clockTicks(int hour, int minute, int second, int millisecond) {
    calendar::checkField(hour, 0, 23, "hour");
    calendar::checkField(minute, 0, 59, "minute");
    calendar::checkField(second, 0, 59, "second");
    calendar::checkField(millisecond, 0, 999, "millisecond");
    return unsigned(hour) * kaTime::TicksPerHour + unsigned(minute) * kaTime::TicksPerMinute +
           unsigned(second) * kaTime::TicksPerSecond + unsigned(millisecond) * kaTime::TicksPerMillisecond;
}

// An amount goes round midnight as often as it needs, but only as far as a
// tick count (a signed 64-bit number, as addTicks takes) reaches: beyond it
// the amount raises the range error rather than wrapping an arbitrary,
// clamped number of ticks.
long long wrappedDelta(calendar::WideTicks delta) {
    const long long ticks = calendar::checkedTicks(delta, std::numeric_limits<long long>::min(),
                                                   std::numeric_limits<long long>::max(), "time ticks");
    // The remainder keeps the sign of the amount: minus 25 hours is -900000000 ticks and leaves
    // -36000000, one hour back.
    return ticks % (long long)kaTime::TicksPerDay;
}

}  // namespace

kaTime::kaTime(int hour, int minute, int second, Kind kind) : kaTime(clockTicks(hour, minute, second, 0), kind) {}

kaTime::kaTime(int hour, int minute, int second, int millisecond, Kind kind)
    : kaTime(clockTicks(hour, minute, second, millisecond), kind) {}

kaTime::kaTime(unsigned ticks) : kaTime(ticks, Kind::Unspecified) {}

kaTime::kaTime(unsigned ticks, Kind kind) : value_(smNullTicksValue) {
    calendar::checkField(ticks, MinTicks, MaxTicks, "time ticks");
    calendar::checkKind(kind);
    // The value stays null until both checks have passed. The largest tick count shifted by two,
    // with both kind bits set, is 3455999999, so it fits 32 bits and cannot meet the null pattern.
    value_ = (std::uint32_t(ticks) << 2) | std::uint32_t(kind);
}

// Digits finer than a tick are dropped: 123456 microseconds give 1234 ticks. At most 9999 ticks
// are added, so the fraction never carries into the next second.
kaTime::kaTime(const d_Time& record) : kaTime() {
    calendar::checkField(record.microsecond, 0, 999999, "microsecond");
    *this = kaTime(clockTicks(record.hour, record.minute, record.second, 0) + unsigned(record.microsecond) / 100u,
                   Kind::Unspecified);
}

kaTime::kaTime(const kaSQLtime& record) : kaTime() {
    calendar::checkField(record.fraction, 0, 999999999, "fraction");
    *this = kaTime(clockTicks(record.hour, record.minute, record.second, 0) + record.fraction / 100000u,
                   Kind::Unspecified);
}

// Only the chosen arm is evaluated, so the clock fields of a null record are not checked.
kaTime::kaTime(const kaSQLnull_time& record) : kaTime(record.isNull ? kaTime() : kaTime(record.value)) {}

kaTime::kaTime(const kajTime& record) : kaTime() {
    calendar::checkField(record.nanoOfDay, 0, 86399999999999LL, "nano of day");
    *this = kaTime(unsigned(record.nanoOfDay / 100000), Kind::Unspecified);
}

// fromStoredValue accepts arbitrary bits, so the range is tested here again and not only in the
// constructors.
unsigned kaTime::checkedTicks() const {
    if (isNull()) calendar::raiseNull("time");
    calendar::checkField(ticks(), MinTicks, MaxTicks, "time ticks");
    return ticks();
}

// Each field takes the remainder by the next larger unit, then divides by its own. 13:45:30.250 is
// 495302500 ticks: the hour is 13, the rest of 27302500 gives minute 45, 302500 gives second 30
// and 2500 gives millisecond 250.
int kaTime::hour() const { return int(checkedTicks() / TicksPerHour); }
int kaTime::minute() const { return int(checkedTicks() % TicksPerHour / TicksPerMinute); }
int kaTime::second() const { return int(checkedTicks() % TicksPerMinute / TicksPerSecond); }
int kaTime::millisecond() const { return int(checkedTicks() % TicksPerSecond / TicksPerMillisecond); }

kaTime kaTime::shifted(long long delta) const {
    // Reducing delta to less than a day first keeps the sum from overflowing, whatever delta is.
    long long ticks = (long long)checkedTicks() + delta % (long long)TicksPerDay;
    ticks %= (long long)TicksPerDay;
    // A negative sum keeps its sign through the remainder: 01:00 less two hours is -36000000, and
    // adding a day gives 828000000, which is 23:00.
    if (ticks < 0) ticks += TicksPerDay;
    return fromStoredValue((std::uint32_t(ticks) << 2) | (value_ & 3u));
}

// 49.5 hours become 1782000000 ticks, of which wrappedDelta leaves 54000000, so the clock moves by
// an hour and a half. The next three methods differ only in their unit.
kaTime kaTime::addHours(double hours) const {
    return shifted(wrappedDelta(calendar::ticksOfAmount(hours, TicksPerHour, "hours")));
}

kaTime kaTime::addMinutes(double minutes) const {
    return shifted(wrappedDelta(calendar::ticksOfAmount(minutes, TicksPerMinute, "minutes")));
}

kaTime kaTime::addSeconds(double seconds) const {
    return shifted(wrappedDelta(calendar::ticksOfAmount(seconds, TicksPerSecond, "seconds")));
}

kaTime kaTime::addMilliseconds(double milliseconds) const {
    return shifted(wrappedDelta(calendar::ticksOfAmount(milliseconds, TicksPerMillisecond, "milliseconds")));
}

kaTime kaTime::addTicks(long long ticks) const { return shifted(ticks % (long long)TicksPerDay); }

kaTime kaTime::operator+(const kaInterval& interval) const {
    if (interval.isNull()) calendar::raiseNull("interval");
    return shifted(interval.ticks() / DateTimeTicksPerTimeTick);
}

kaTime kaTime::operator-(const kaInterval& interval) const {
    if (interval.isNull()) calendar::raiseNull("interval");
    // Negating after the division drops the same part as operator+ does, so adding an interval and
    // then subtracting it returns to the starting time.
    return shifted(-(interval.ticks() / DateTimeTicksPerTimeTick));
}

kaInterval kaTime::operator-(const kaTime& other) const {
    if (other.isNull()) calendar::raiseNull("other");
    // There is no wrap here: 01:00 minus 23:00 is minus 22 hours, not plus two.
    return kaInterval::fromTicks(((long long)checkedTicks() - (long long)other.checkedTicks()) *
                                 DateTimeTicksPerTimeTick);
}

void kaTime::convert(d_Time& record) const {
    // Read before the record is cleared, so a null time raises and leaves the caller's record as
    // it was.
    const unsigned t = checkedTicks();
    record = d_Time{};
    record.hour = short(hour());
    record.minute = short(minute());
    record.second = short(second());
    record.microsecond = int(t % TicksPerSecond) * 100;
}

void kaTime::convert(kaSQLtime& record) const {
    const unsigned t = checkedTicks();
    record = kaSQLtime{};
    record.hour = (unsigned char)hour();
    record.minute = (unsigned char)minute();
    record.second = (unsigned char)second();
    record.fraction = (t % TicksPerSecond) * 100000u;
}

void kaTime::convert(kaSQLnull_time& record) const {
    record = kaSQLnull_time{};
    record.isNull = isNull();
    if (!record.isNull) convert(record.value);
}

void kaTime::convert(kajTime& record) const { record.nanoOfDay = (long long)checkedTicks() * 100000; }

kaTime kaTime::now() {
    const calendar::ClockReading clock = calendar::readClock();
    // The offset goes in before the remainder is taken, so the local time may fall on another day
    // than UTC: 23:30 UTC at offset 60 reads 00:30.
    const long long localTicks = clock.utcTicks + clock.localOffsetMinutes * kaInterval::TicksPerMinute;
    return kaTime(unsigned(localTicks % kaInterval::TicksPerDay / DateTimeTicksPerTimeTick), Kind::Local);
}

kaTime kaTime::utcNow() {
    const calendar::ClockReading clock = calendar::readClock();
    return kaTime(unsigned(clock.utcTicks % kaInterval::TicksPerDay / DateTimeTicksPerTimeTick), Kind::Utc);
}
