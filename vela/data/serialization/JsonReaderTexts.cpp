/*
 * Turns the fixed text forms of dates, times, intervals, GUIDs and object identifiers into typed
 * values. Most parsers walk a cursor from left to right through shared date and time steps, check
 * the ranges, require that the whole text was used, and only then build the value; the GUID parser
 * indexes its text directly instead. Failure is reported by returning false, and the caller's
 * output is assigned only in the last step, so a refused text leaves it as it was.
 */
#include "vela/data/serialization/JsonReaderTexts.h"

#include <cstdint>

#include "vela/platform/Error.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

// A cursor over the text: each step takes a fixed form or fails.
class Cursor {
public:
    // Holds a view, not a copy, so the text must outlive the cursor. A failed step is not rewound;
    // the parsers give up at the first failure.
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    bool peek(char c) const { return position_ < text_.size() && text_[position_] == c; }

    bool take(char c) {
        if (!peek(c)) return false;
        ++position_;
        return true;
    }

    // Exactly `digits` decimal digits.
    bool fixed(int digits, int& value) {
        value = 0;
        for (int i = 0; i < digits; ++i) {
            if (position_ >= text_.size()) return false;
            const char c = text_[position_];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
            ++position_;
        }
        return true;
    }

    // One to `most` decimal digits.
    bool some(int most, long long& value) {
        // A digit beyond the limit fails the step instead of being left for the next one: with a
        // limit of 5, "123456" is refused. Leading zeros count towards the limit.
        value = 0;
        int count = 0;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            if (++count > most) return false;
            value = value * 10 + (text_[position_] - '0');
            ++position_;
        }
        return count > 0;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

struct DateParts {
    int year = 0, month = 0, day = 0;
};

struct TimeParts {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool dateParts(Cursor& in, DateParts& parts) {
    if (!in.fixed(4, parts.year) || !in.take('-') || !in.fixed(2, parts.month) || !in.take('-') ||
        !in.fixed(2, parts.day))
        return false;
    // The month must be known to be 1 to 12 before the number of its days is looked up. Four
    // digits also admit "0000", hence the lower bound on the year.
    if (parts.year < 1 || parts.month < 1 || parts.month > 12 || parts.day < 1) return false;
    return parts.day <= Date::daysInMonth(parts.year, parts.month);
}

// hh:mm:ss, and .mmm when `milliseconds` says so: 0 never, 1 optionally, 2
// always.
bool timeParts(Cursor& in, TimeParts& parts, int milliseconds) {
    if (!in.fixed(2, parts.hour) || !in.take(':') || !in.fixed(2, parts.minute) || !in.take(':') ||
        !in.fixed(2, parts.second))
        return false;
    if (parts.hour > 23 || parts.minute > 59 || parts.second > 59) return false;
    if (milliseconds == 0) return true;
    // Once a point is taken, exactly three digits must follow; without one the milliseconds stay
    // 0, which only mode 1 accepts here.
    if (in.take('.')) return in.fixed(3, parts.millisecond);
    return milliseconds == 1;
}

// The constructors raise for values out of their range (a year past the
// last date): the text then names no value.
template <class Make>
bool made(Make&& make) {
    // Only the library's own exceptions become false; others, such as a failed allocation, pass
    // through to the caller.
    try {
        make();
        return true;
    } catch (const vela::error::Exception&) {
        return false;
    }
}

}  // namespace

bool parseDate(std::string_view text, Date& value) {
    Cursor in(text);
    DateParts d;
    if (!dateParts(in, d) || !in.atEnd()) return false;
    return made([&] { value = Date(d.year, d.month, d.day); });
}

bool parseTime(std::string_view text, Time& value) {
    Cursor in(text);
    TimeParts t;
    if (!timeParts(in, t, 1) || !in.atEnd()) return false;
    return made([&] { value = Time(t.hour, t.minute, t.second, t.millisecond, DateTimeKind::Unspecified); });
}

bool parseDateTime(std::string_view text, DateTime& value) {
    Cursor in(text);
    DateParts d;
    TimeParts t;
    if (!dateParts(in, d) || !in.take('T') || !timeParts(in, t, 1) || !in.atEnd()) return false;
    return made([&] {
        value = DateTime(d.year, d.month, d.day, t.hour, t.minute, t.second, t.millisecond,
                         DateTimeKind::Unspecified);
    });
}

bool parseDateTimeOffset(std::string_view text, DateTimeOffset& value) {
    Cursor in(text);
    DateParts d;
    TimeParts t;
    if (!dateParts(in, d) || !in.take('T') || !timeParts(in, t, 2)) return false;
    int offset = 0;
    if (!in.atEnd()) {
        // The sign is noted before it is consumed, because it applies to hours and minutes
        // together: "-05:30" gives -(5 * 60 + 30) = -330 minutes. Offsets up to 18:00 either way
        // are accepted, and a text without one gets offset 0.
        const bool negative = in.peek('-');
        if (!in.take('-') && !in.take('+')) return false;
        int hours = 0, minutes = 0;
        if (!in.fixed(2, hours) || !in.take(':') || !in.fixed(2, minutes) || !in.atEnd()) return false;
        if (minutes > 59 || hours * 60 + minutes > 18 * 60) return false;
        offset = (negative ? -1 : 1) * (hours * 60 + minutes);
    }
    return made([&] {
        value = DateTimeOffset(Date(d.year, d.month, d.day),
                               Time(t.hour, t.minute, t.second, t.millisecond, DateTimeKind::Unspecified), offset);
    });
}

bool parseInterval(std::string_view text, Interval& value) {
    Cursor in(text);
    const bool negative = in.take('-');
    long long first = 0;
    if (!in.some(10, first)) return false;
    long long days = 0;
    int hours = 0;
    if (in.take('.')) {
        days = first;
        if (!in.fixed(2, hours)) return false;
    } else {
        // Without days the first field is the two-digit hour.
        if (first > 99) return false;
        // The limit of 99 keeps a ten-digit number from being narrowed here; 24 to 99 are refused
        // by the hour check below.
        hours = static_cast<int>(first);
    }
    int minutes = 0, seconds = 0;
    if (!in.take(':') || !in.fixed(2, minutes) || !in.take(':') || !in.fixed(2, seconds)) return false;
    long long milliseconds = 0;
    if (in.take('.') && !in.some(3, milliseconds)) return false;
    if (!in.atEnd() || days > 2147483647LL || hours > 23 || minutes > 59 || seconds > 59) return false;
    // The sign goes to every part, so "-1.02:03:04" becomes -1 day, -2 hours, -3 minutes and -4
    // seconds.
    const int sign = negative ? -1 : 1;
    return made([&] {
        value = Interval(sign * static_cast<int>(days), sign * hours, sign * minutes, sign * seconds,
                         sign * static_cast<int>(milliseconds));
    });
}

bool parseGuid(std::string_view text, Guid& value) {
    // The length check makes the unchecked indexing below valid: 32 hex digits and 4 hyphens are
    // read.
    if (text.size() != Guid::TextLength) return false;
    Guid::Impl bytes;
    std::size_t position = 0;
    for (unsigned index = 0; index < 16; ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            if (text[position++] != '-') return false;
        }
        int byte = 0;
        for (int half = 0; half < 2; ++half) {
            const char c = text[position++];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            byte = byte * 16 + digit;
        }
        // Bytes are stored in text order, high digit first: "a7" gives 10 * 16 + 7 = 167.
        bytes.data[index] = static_cast<unsigned char>(byte);
    }
    value = Guid(bytes);
    return true;
}

bool parseIdentifier(std::string_view text, kaId& value) {
    Cursor in(text);
    if (!in.take('#')) return false;
    std::uint16_t parts[4];
    for (int index = 0; index < 4; ++index) {
        if (index > 0 && !in.take('-')) return false;
        long long part = 0;
        // Five digits reach 99999, so the bound is checked before narrowing to 16 bits.
        if (!in.some(5, part) || part > 65535) return false;
        parts[index] = static_cast<std::uint16_t>(part);
    }
    if (!in.atEnd()) return false;
    value = kaId(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
