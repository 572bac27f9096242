/*
 * Keeps a date-time as 100 ns ticks since 0001-01-01, shifted left by two, with the kind in the
 * two lowest bits. Constructors reduce fields or records to ticks, and withKindBits checks the
 * range and packs them. Accessors, arithmetic and conversions start from checkedTicks(), which
 * refuses null and out-of-range bits, and then split the count into a day number and a time within
 * the day. Arithmetic carries the kind bits over unchanged and does no conversion between local
 * time and UTC.
 */
#include "vela/platform/HostDateTime.h"

#include "vela/platform/detail/CivilCalendar.h"
#include "vela/platform/detail/TickArithmetic.h"

namespace calendar = vela::calendar;

namespace {

constexpr long long TicksPerDay = kaInterval::TicksPerDay;
constexpr long long DateTimeTicksPerTimeTick = 1000;  // 100 ns into 100 us
// The tick count of 1970-01-01 00:00, used to move between this count and epoch seconds.
constexpr long long UnixEpochTicks = calendar::UnixEpochDayNumber * TicksPerDay;

// Ticks since midnight, less than one day since each field is checked first. 01:02:03.004 gives
// 37230040000. A second of 60 is refused, so leap seconds cannot be expressed.
long long clockTicks(int hour, int minute, int second, int millisecond) {
    calendar::checkField(hour, 0, 23, "hour");
    calendar::checkField(minute, 0, 59, "minute");
    calendar::checkField(second, 0, 59, "second");
    calendar::checkField(millisecond, 0, 999, "millisecond");
    return hour * kaInterval::TicksPerHour + minute * kaInterval::TicksPerMinute + second * kaInterval::TicksPerSecond +
           millisecond * kaInterval::TicksPerMillisecond;
}

kaDateTime withKindBits(long long ticks, unsigned kindBits) {
    // The range is checked before the shift, which would push the top bits out of an oversized
    // count. Tick counts up to the end of year 9999 stay below 2^62, so two bits are free for the
    // kind.
    calendar::checkField(ticks, kaDateTime::MinTicks, kaDateTime::MaxTicks, "date-time ticks");
    return kaDateTime::fromStoredValue((std::uint64_t(ticks) << 2) | (kindBits & 3u));
}

// `delta` ticks later (earlier when negative), keeping the kind bits.
kaDateTime shifted(const kaDateTime& value, long long ticks, calendar::WideTicks delta) {
    // The sum is formed in WideTicks and checked there, so a huge delta is reported instead of
    // wrapping into a valid-looking count.
    return withKindBits(calendar::checkedTicks(calendar::WideTicks(ticks) + delta, kaDateTime::MinTicks,
                                               kaDateTime::MaxTicks, "date-time ticks"),
                        unsigned(value.storedValue() & 3u));
}

kaDateTime ofFields(int year, int month, int day, long long timeTicks, kaKind kind) {
    calendar::checkKind(kind);
    return withKindBits(calendar::dayNumberOf(year, month, day) * TicksPerDay + timeTicks, unsigned(kind));
}

// Rounds down where C++ division rounds toward zero; the divisor must be positive. With a divisor
// of 10000000, -1 gives -1 rather than 0, and -10000000 also gives -1 because nothing is left
// over.
long long floorDivide(long long value, long long divisor) {
    const long long quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

// The object starts from the default value so that the kind can be checked in the body before the
// real value is built and assigned.
kaDateTime::kaDateTime(long long ticks, Kind kind) : kaDateTime() {
    calendar::checkKind(kind);
    *this = withKindBits(ticks, unsigned(kind));
}

kaDateTime::kaDateTime(long long ticks, int kind) : kaDateTime() {
    // Any value that fits the two kind bits is taken here. The check matters because withKindBits
    // masks the kind, so 4 would silently become 0.
    calendar::checkField(kind, 0, 3, "kind");
    *this = withKindBits(ticks, unsigned(kind));
}

kaDateTime::kaDateTime(int year, int month, int day) : kaDateTime(ofFields(year, month, day, 0, Kind::Unspecified)) {}

kaDateTime::kaDateTime(int year, int month, int day, int hour, int minute, int second, Kind kind)
    : kaDateTime(ofFields(year, month, day, clockTicks(hour, minute, second, 0), kind)) {}

kaDateTime::kaDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind)
    : kaDateTime(ofFields(year, month, day, clockTicks(hour, minute, second, millisecond), kind)) {}

kaDateTime::kaDateTime(const kaDate& date, const kaTime& time) : kaDateTime() {
    if (date.isNull()) calendar::raiseNull("date");
    if (time.isNull()) calendar::raiseNull("time");
    // Dates and times can be made from raw stored bits, so not being null does not prove that
    // their ticks are in range.
    calendar::checkField(date.ticks(), kaDate::MinTicks, kaDate::MaxTicks, "date ticks");
    calendar::checkField(time.ticks(), kaTime::MinTicks, kaTime::MaxTicks, "time ticks");
    *this = withKindBits((long long)date.ticks() * TicksPerDay + (long long)time.ticks() * DateTimeTicksPerTimeTick,
                         time.storedValue() & 3u);
}

// A date alone means midnight, with the kind Unspecified.
kaDateTime::kaDateTime(const kaDate& date) : kaDateTime(date, kaTime(0u, Kind::Unspecified)) {}

// A time alone is placed on day 0, 0001-01-01, and keeps its own kind.
kaDateTime::kaDateTime(const kaTime& time) : kaDateTime(kaDate::fromTicks(0), time) {}

kaDateTime::kaDateTime(const d_Timestamp& record) : kaDateTime() {
    // Checked before the division by 100, which drops what is finer than a tick: 123456789 ns
    // becomes 1234567 ticks. The largest accepted value gives 9999999 ticks, still short of a full
    // second.
    calendar::checkField(record.nanosecond, 0, 999999999, "nanosecond");
    *this = ofFields(record.year, record.month, record.day,
                     clockTicks(record.hour, record.minute, record.second, 0) + record.nanosecond / 100,
                     Kind::Unspecified);
}

kaDateTime::kaDateTime(const kaSQLtimestamp& record) : kaDateTime() {
    // The fraction is in nanoseconds and is cut to whole ticks, as for d_Timestamp.
    calendar::checkField(record.fraction, 0, 999999999, "fraction");
    *this = ofFields(record.year, record.month, record.day,
                     clockTicks(record.hour, record.minute, record.second, 0) + record.fraction / 100,
                     Kind::Unspecified);
}

// A null record gives the default value without its fields being looked at.
kaDateTime::kaDateTime(const kaSQLnull_timestamp& record)
    : kaDateTime(record.isNull ? kaDateTime() : kaDateTime(record.value)) {}

kaDateTime::kaDateTime(const kajTimestamp& record) : kaDateTime() {
    // These bounds keep the multiplication below from overflowing. The nanoseconds count forward
    // from the second even before 1970, so second -1 with nano 500000000 is half a second before
    // the epoch.
    constexpr long long MinSecond = -UnixEpochTicks / kaInterval::TicksPerSecond;
    constexpr long long MaxSecond = (MaxTicks - UnixEpochTicks) / kaInterval::TicksPerSecond;
    calendar::checkField(record.epochSecond, MinSecond, MaxSecond, "epoch second");
    calendar::checkField(record.nano, 0, 999999999, "nano");
    *this = withKindBits(record.epochSecond * kaInterval::TicksPerSecond + UnixEpochTicks + record.nano / 100,
                         unsigned(Kind::Unspecified));
}

// The common gate for reading the value. Null is tested first so that it is reported as null and
// not as a bad tick count.
long long kaDateTime::checkedTicks() const {
    if (isNull()) calendar::raiseNull("dateTime");
    calendar::checkField(ticks(), MinTicks, MaxTicks, "date-time ticks");
    return ticks();
}

int kaDateTime::year() const { return calendar::civilDateOf(checkedTicks() / TicksPerDay).year; }
int kaDateTime::month() const { return calendar::civilDateOf(checkedTicks() / TicksPerDay).month; }
int kaDateTime::day() const { return calendar::civilDateOf(checkedTicks() / TicksPerDay).day; }
int kaDateTime::dayOfYear() const { return calendar::dayOfYearOf(checkedTicks() / TicksPerDay); }
// The remainder by the larger unit removes everything above the wanted field, and the division
// removes everything below it. For 37230040000 ticks the hour is 1, and the minute is 1230040000 /
// 600000000 = 2.
int kaDateTime::hour() const { return int(checkedTicks() % TicksPerDay / kaInterval::TicksPerHour); }
int kaDateTime::minute() const {
    return int(checkedTicks() % kaInterval::TicksPerHour / kaInterval::TicksPerMinute);
}
int kaDateTime::second() const {
    return int(checkedTicks() % kaInterval::TicksPerMinute / kaInterval::TicksPerSecond);
}
int kaDateTime::millisecond() const {
    return int(checkedTicks() % kaInterval::TicksPerSecond / kaInterval::TicksPerMillisecond);
}

kaDate kaDateTime::date() const { return kaDate::fromTicks(unsigned(checkedTicks() / TicksPerDay)); }

kaTime kaDateTime::timeOfDay() const {
    // Time ticks are 1000 times coarser, so anything below 100 us is cut off. Joining date() and
    // timeOfDay() again can therefore give an earlier value than this one.
    return kaTime(unsigned(checkedTicks() % TicksPerDay / DateTimeTicksPerTimeTick), kind());
}

kaDateTime kaDateTime::addYears(int years) const {
    const long long t = checkedTicks();
    // Only the day number goes through the calendar; the time of day is split off and added back
    // unchanged, along with the kind.
    return withKindBits(calendar::addYearsToDayNumber(t / TicksPerDay, years) * TicksPerDay + t % TicksPerDay,
                        unsigned(value_ & 3u));
}

kaDateTime kaDateTime::addMonths(int months) const {
    const long long t = checkedTicks();
    return withKindBits(calendar::addMonthsToDayNumber(t / TicksPerDay, months) * TicksPerDay + t % TicksPerDay,
                        unsigned(value_ & 3u));
}

// The double-based additions share this path: ticksOfAmount turns the amount into ticks of the
// given unit, and shifted adds them and checks the result.
kaDateTime kaDateTime::addDays(double days) const {
    return shifted(*this, checkedTicks(), calendar::ticksOfAmount(days, TicksPerDay, "days"));
}

kaDateTime kaDateTime::addHours(double hours) const {
    return shifted(*this, checkedTicks(), calendar::ticksOfAmount(hours, kaInterval::TicksPerHour, "hours"));
}

kaDateTime kaDateTime::addMinutes(double minutes) const {
    return shifted(*this, checkedTicks(), calendar::ticksOfAmount(minutes, kaInterval::TicksPerMinute, "minutes"));
}

kaDateTime kaDateTime::addSeconds(double seconds) const {
    return shifted(*this, checkedTicks(), calendar::ticksOfAmount(seconds, kaInterval::TicksPerSecond, "seconds"));
}

kaDateTime kaDateTime::addMilliseconds(double milliseconds) const {
    return shifted(*this, checkedTicks(),
                   calendar::ticksOfAmount(milliseconds, kaInterval::TicksPerMillisecond, "milliseconds"));
}

kaDateTime kaDateTime::addTicks(long long ticks) const { return shifted(*this, checkedTicks(), ticks); }

kaDateTime kaDateTime::operator+(const kaInterval& interval) const {
    if (interval.isNull()) calendar::raiseNull("interval");
    return shifted(*this, checkedTicks(), interval.ticks());
}

kaDateTime kaDateTime::operator-(const kaInterval& interval) const {
    if (interval.isNull()) calendar::raiseNull("interval");
    // Widened before the sign is changed, because the smallest long long has no positive
    // counterpart.
    return shifted(*this, checkedTicks(), -calendar::WideTicks(interval.ticks()));
}

kaInterval kaDateTime::operator-(const kaDateTime& other) const {
    if (other.isNull()) calendar::raiseNull("other");
    // The kinds are not compared or converted: a Local value minus a Utc value is the plain
    // difference of their ticks.
    return kaInterval::fromTicks(checkedTicks() - other.checkedTicks());
}

void kaDateTime::convert(d_Timestamp& record) const {
    // Read before the record is cleared, so a failure here leaves the caller's record unchanged.
    const long long t = checkedTicks();
    const calendar::CivilDate civil = calendar::civilDateOf(t / TicksPerDay);
    record = d_Timestamp{};
    record.year = short(civil.year);
    record.month = static_cast<signed char>(civil.month);
    record.day = static_cast<signed char>(civil.day);
    record.hour = static_cast<signed char>(hour());
    record.minute = static_cast<signed char>(minute());
    record.second = static_cast<signed char>(second());
    // The ticks left within the second, times 100, reach at most 999999900, which fits in an int.
    record.nanosecond = int(t % kaInterval::TicksPerSecond * 100);
}

void kaDateTime::convert(kaSQLtimestamp& record) const {
    const long long t = checkedTicks();
    const calendar::CivilDate civil = calendar::civilDateOf(t / TicksPerDay);
    record = kaSQLtimestamp{};
    record.year = short(civil.year);
    record.month = (unsigned char)civil.month;
    record.day = (unsigned char)civil.day;
    record.hour = (unsigned char)hour();
    record.minute = (unsigned char)minute();
    record.second = (unsigned char)second();
    record.fraction = unsigned(t % kaInterval::TicksPerSecond * 100);
}

void kaDateTime::convert(kaSQLnull_timestamp& record) const {
    record = kaSQLnull_timestamp{};
    record.isNull = isNull();
    // For null the nested value stays as the reset left it, and the throwing conversion is not
    // called.
    if (!record.isNull) convert(record.value);
}

void kaDateTime::convert(kajTimestamp& record) const {
    const long long sinceEpoch = checkedTicks() - UnixEpochTicks;
    // Rounding down keeps nano from going negative before 1970. One tick before the epoch gives
    // second -1 and nano 999999900, which the kajTimestamp constructor turns back into the same
    // tick.
    const long long second = floorDivide(sinceEpoch, kaInterval::TicksPerSecond);
    record = kajTimestamp{};
    record.epochSecond = second;
    record.nano = int((sinceEpoch - second * kaInterval::TicksPerSecond) * 100);
}

kaDateTime kaDateTime::now() {
    const calendar::ClockReading clock = calendar::readClock();
    // The offset is added to the ticks themselves, so the value holds local wall-clock time and
    // the kind only labels it.
    return kaDateTime(clock.utcTicks + clock.localOffsetMinutes * kaInterval::TicksPerMinute, Kind::Local);
}

kaDateTime kaDateTime::utcNow() { return kaDateTime(calendar::readClock().utcTicks, Kind::Utc); }

kaDateTime kaDateTime::today() {
    // The clock is read once, and dropping the remainder of the day leaves local midnight. ticks()
    // carries no kind, so Local is given again.
    const long long t = now().ticks();
    return kaDateTime(t - t % TicksPerDay, Kind::Local);
}
