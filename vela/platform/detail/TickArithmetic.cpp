#include "vela/platform/detail/TickArithmetic.h"

#include <cmath>
#include <limits>

#include "vela/platform/Error.h"
#include "vela/platform/detail/CivilCalendar.h"

namespace vela {
namespace calendar {

long long checkedTicks(WideTicks ticks, long long min, long long max, const char* name) {
    if (ticks >= min && ticks <= max) return (long long)ticks;
    if (ticks >= std::numeric_limits<long long>::min() && ticks <= std::numeric_limits<long long>::max())
        vela::error::Error::outOfRange((long long)ticks, min, max, name);
    vela::error::Error::outOfRange(double(ticks), double(min), double(max), name);
}

WideTicks ticksOfAmount(double amount, long long ticksPerUnit, const char* amountName) {
    checkFinite(amount, amountName);
    // No valid tick count of any host type reaches 2^100, so a larger product
    // only needs to stay out of range when it is checked; clamping it keeps the
    // conversion to 128 bits defined.
    constexpr double Limit = 1.2676506002282294e30;  // 2^100
    const double ticks = amount * double(ticksPerUnit);
    if (ticks >= Limit) return WideTicks(1) << 100;
    if (ticks <= -Limit) return -(WideTicks(1) << 100);
    return WideTicks(std::round(ticks));
}

}  // namespace calendar
}  // namespace vela
