/*
 * Builds each text from left to right with small put helpers that take the write position and
 * return the one after what they wrote, so calls can be chained. The public writeText overloads
 * test for null, run the helpers and let finish add the NUL and work out the length. appendText
 * and toText go through writeText with a stack buffer, so a form is changed in one place. None of
 * the helpers checks for room; the buffer size the header demands is what keeps them in bounds.
 */
#include "vela/data/DateTimeText.h"

#include "vela/data/detail/RequireValue.h"

namespace vela {
namespace data {

using detail::requireValue;

namespace {

// Writes `value` in decimal with at least `width` digits (zeros in front) and
// returns the position after it.
char* putNumber(char* out, unsigned long long value, int width) {
    // 20 digits hold the largest unsigned 64-bit number, 18446744073709551615.
    char digits[20];
    int count = 0;
    // Digits come out lowest first and are copied back in reverse. The body runs at least once, so
    // 0 still yields one digit. For 7 with width 2, count is 1 and one '0' goes in front: 07. A
    // number longer than the width is written in full, as the pad count is then not positive.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = width - count; pad > 0; --pad) *out++ = '0';
    while (count > 0) *out++ = digits[--count];
    return out;
}

char* putDate(char* out, int year, int month, int day) {
    out = putNumber(out, unsigned(year), 4);
    *out++ = '-';
    out = putNumber(out, unsigned(month), 2);
    *out++ = '-';
    return putNumber(out, unsigned(day), 2);
}

char* putClock(char* out, int hour, int minute, int second) {
    out = putNumber(out, unsigned(hour), 2);
    *out++ = ':';
    out = putNumber(out, unsigned(minute), 2);
    *out++ = ':';
    return putNumber(out, unsigned(second), 2);
}

char* putMilliseconds(char* out, int millisecond) {
    *out++ = '.';
    return putNumber(out, unsigned(millisecond), 3);
}

char* putOffset(char* out, int offsetMinutes) {
    // Widened before the sign change, because the most negative int has no positive counterpart in
    // an int.
    const long long minutes = offsetMinutes;
    const unsigned long long absolute = minutes < 0 ? (unsigned long long)(-minutes) : (unsigned long long)minutes;
    *out++ = minutes < 0 ? '-' : '+';
    // Dividing the absolute value keeps both parts free of a sign: -330 gives '-', 330 / 60 = 5
    // and 330 % 60 = 30, so -05:30.
    out = putNumber(out, absolute / 60, 2);
    *out++ = ':';
    return putNumber(out, absolute % 60, 2);
}

char* putDateTime(char* out, const DateTime& value) {
    out = putDate(out, value.year(), value.month(), value.day());
    *out++ = 'T';
    return putClock(out, value.hour(), value.minute(), value.second());
}

char* putInterval(char* out, const Interval& value) {
    long long ticks = value.ticks();
    if (ticks < 0) {
        *out++ = '-';
        ticks = -ticks;  // ticks are a shifted 64-bit value, so never the most negative number
    }
    // The parts of the absolute span, as the accessors compute them.
    const long long days = ticks / Interval::TicksPerDay;
    // Each remainder strips the larger units before the division. A span of 90061.005 seconds
    // leaves 1 day, then 1 hour, 1 minute, 1 second and 5 milliseconds, written 1.01:01:01.5.
    // Ticks below a whole millisecond are dropped.
    const long long hours = ticks % Interval::TicksPerDay / Interval::TicksPerHour;
    const long long minutes = ticks % Interval::TicksPerHour / Interval::TicksPerMinute;
    const long long seconds = ticks % Interval::TicksPerMinute / Interval::TicksPerSecond;
    const long long milliseconds = ticks % Interval::TicksPerSecond / Interval::TicksPerMillisecond;
    if (int(days) != 0) {
        out = putNumber(out, (unsigned long long)days, 1);
        *out++ = '.';
    }
    out = putClock(out, int(hours), int(minutes), int(seconds));
    if (milliseconds >= 1) {
        *out++ = '.';
        // Width 1 on purpose, unlike putMilliseconds: this form holds the count of milliseconds,
        // not a padded decimal fraction.
        out = putNumber(out, (unsigned long long)milliseconds, 1);
    }
    return out;
}

// Needs one free character at `end` for the NUL.
std::size_t finish(char* buffer, char* end) {
    *end = '\0';
    return std::size_t(end - buffer);
}

template <class Value>
void appendWith(std::string& out, const Value& value) {
    char buffer[DateTimeTextCapacity];
    // The text is complete before `out` is touched, so a value that writeText rejects adds nothing
    // to it.
    const std::size_t length = writeText(value, buffer);
    out.append(buffer, length);
}

template <class Value>
std::string textOf(const Value& value) {
    char buffer[DateTimeTextCapacity];
    const std::size_t length = writeText(value, buffer);
    return std::string(buffer, length);
}

}  // namespace

std::size_t writeText(const Date& value, char* buffer) {
    requireValue(value.isNull());
    return finish(buffer, putDate(buffer, value.year(), value.month(), value.day()));
}

std::size_t writeText(const Time& value, char* buffer) {
    requireValue(value.isNull());
    char* end = putClock(buffer, value.hour(), value.minute(), value.second());
    if (value.millisecond() != 0) end = putMilliseconds(end, value.millisecond());
    return finish(buffer, end);
}

std::size_t writeText(const DateTime& value, char* buffer) {
    // The null test comes before the first write to the buffer. The kind is not read, so Local and
    // Utc readings with the same fields give the same text.
    requireValue(value.isNull());
    char* end = putDateTime(buffer, value);
    if (value.millisecond() != 0) end = putMilliseconds(end, value.millisecond());
    return finish(buffer, end);
}

std::size_t writeText(const DateTimeOffset& value, char* buffer) {
    requireValue(value.isNull());
    const DateTime reading = value.dateTime();
    // The inner call writes the date and clock first, and its end is where the milliseconds start.
    // With a four-digit year and an offset this is 10 + 1 + 8 + 4 + 6 = 29 characters, plus the
    // NUL.
    char* end = putMilliseconds(putDateTime(buffer, reading), reading.millisecond());
    if (value.offsetMinutes() != 0) end = putOffset(end, value.offsetMinutes());
    return finish(buffer, end);
}

std::size_t writeText(const Interval& value, char* buffer) {
    requireValue(value.isNull());
    return finish(buffer, putInterval(buffer, value));
}

// Zero is written as +00:00 here, while the DateTimeOffset form leaves a zero offset out.
std::size_t writeOffsetText(int offsetMinutes, char* buffer) { return finish(buffer, putOffset(buffer, offsetMinutes)); }

void appendText(std::string& out, const Date& value) { appendWith(out, value); }
void appendText(std::string& out, const Time& value) { appendWith(out, value); }
void appendText(std::string& out, const DateTime& value) { appendWith(out, value); }
void appendText(std::string& out, const DateTimeOffset& value) { appendWith(out, value); }
void appendText(std::string& out, const Interval& value) { appendWith(out, value); }

void appendOffsetText(std::string& out, int offsetMinutes) {
    char buffer[DateTimeTextCapacity];
    // The buffer is filled while the arguments are evaluated, before append reads from it.
    out.append(buffer, writeOffsetText(offsetMinutes, buffer));
}

std::string toText(const Date& value) { return textOf(value); }
std::string toText(const Time& value) { return textOf(value); }
std::string toText(const DateTime& value) { return textOf(value); }
std::string toText(const DateTimeOffset& value) { return textOf(value); }
std::string toText(const Interval& value) { return textOf(value); }

}  // namespace data
}  // namespace vela
