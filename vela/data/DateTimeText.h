// The text forms of dates, times, date-times, offsets and intervals.
//
// These are the one home of the forms that the JSON and NQ serializers write,
// so that every writer prints a value the same way:
//   Date            2021-03-05
//   Time            07:08:09, or 07:08:09.010 when the millisecond is not 0
//   DateTime        2021-03-05T07:08:09, or ...T07:08:09.010
//   DateTimeOffset  2021-03-05T07:08:09.010 with the milliseconds always,
//                   followed by the offset when it is not 0
//   Offset          +01:00, -05:30 (sign, then the absolute hours and minutes)
//   Interval        1.02:03:04 with the whole days, 02:03:04 without them, and
//                   a fraction holding the milliseconds as a plain number
//                   (1.02:03:04.5 is 5 ms, 00:00:00.250 is 250 ms) when they
//                   are at least 1.
// A negative interval is written as '-' followed by the form of its absolute
// span (minus 1 day and 2 hours is -1.02:00:00): the parts are all negative
// or zero, and one sign in front keeps the text readable and exact.
//
// The writers put the text into a caller's buffer, or append it to a string,
// without allocating per character; a serializer can keep one buffer for a
// whole document. Every writer reports DataError::NullValue for a null value:
// null has no text of its own here, and each serializer writes its own null.
#pragma once

#include <cstddef>
#include <string>

#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

// Room for the longest text of any form below, the terminating NUL included.
constexpr std::size_t DateTimeTextCapacity = 32;

// Write the text into `buffer`, which must hold DateTimeTextCapacity
// characters, end it with a NUL and return its length (NUL not counted).
VELA_API std::size_t writeText(const Date& value, char* buffer);
VELA_API std::size_t writeText(const Time& value, char* buffer);
VELA_API std::size_t writeText(const DateTime& value, char* buffer);
VELA_API std::size_t writeText(const DateTimeOffset& value, char* buffer);
VELA_API std::size_t writeText(const Interval& value, char* buffer);
// The offset form alone, for any number of minutes.
VELA_API std::size_t writeOffsetText(int offsetMinutes, char* buffer);

// Append the same texts to `out`.
VELA_API void appendText(std::string& out, const Date& value);
VELA_API void appendText(std::string& out, const Time& value);
VELA_API void appendText(std::string& out, const DateTime& value);
VELA_API void appendText(std::string& out, const DateTimeOffset& value);
VELA_API void appendText(std::string& out, const Interval& value);
VELA_API void appendOffsetText(std::string& out, int offsetMinutes);

// The texts as new strings, for callers that want no buffer of their own.
VELA_API std::string toText(const Date& value);
VELA_API std::string toText(const Time& value);
VELA_API std::string toText(const DateTime& value);
VELA_API std::string toText(const DateTimeOffset& value);
VELA_API std::string toText(const Interval& value);

}  // namespace data
}  // namespace vela
