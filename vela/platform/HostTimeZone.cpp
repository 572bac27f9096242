#include "vela/platform/HostTimeZone.h"

#include <ctime>

int kasTimeZoneMinutesEast() {
    // Nothing is cached: localtime_r consults the zone that the last tzset()
    // (the caller's, or an earlier mktime's) installed.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return int(local.tm_gmtoff / 60);
}
