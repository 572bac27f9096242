// Checked tick arithmetic shared by the host date and time types.
//
// Sums of calendar parts can exceed 64 bits before they are checked (a day
// count of two billion is a legal int), so they are formed in 128 bits and
// only then compared with the valid range. Internal to the library.
#pragma once

namespace vela {
namespace calendar {

using WideTicks = __int128;

// `ticks` when it lies in min..max; otherwise raises
// vela::error::Error::outOfRange naming `name`, with the exact value when it
// fits 64 bits.
long long checkedTicks(WideTicks ticks, long long min, long long max, const char* name);

// `amount` units of `ticksPerUnit` ticks, rounded to the nearest tick (halves
// away from zero). Raises invalidArgument(amountName, ...) for an infinite or
// NaN amount. The result is not range-checked: an amount too large for any
// valid value gives ticks far out of range, which the caller's checkedTicks
// then reports.
WideTicks ticksOfAmount(double amount, long long ticksPerUnit, const char* amountName);

}  // namespace calendar
}  // namespace vela
