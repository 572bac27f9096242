// Reading back the texts that the JSON writer writes for dates, times,
// date-times, offsets, intervals, GUIDs and persistent identifiers
// (vela/data/DateTimeText.h, Guid.h, KaId.h). Each answers false for a text
// that is not exactly of its form or names no value (a 13th month, a 25th
// hour); the value is left as it was then. Internal to the library.
#pragma once

#include <string_view>

#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/platform/KaId.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

bool parseDate(std::string_view text, Date& value);
bool parseTime(std::string_view text, Time& value);
bool parseDateTime(std::string_view text, DateTime& value);
bool parseDateTimeOffset(std::string_view text, DateTimeOffset& value);
bool parseInterval(std::string_view text, Interval& value);
bool parseGuid(std::string_view text, Guid& value);
bool parseIdentifier(std::string_view text, kaId& value);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
