// The local time zone as the host date and time types see it.
#pragma once

#include "vela/platform/Export.h"

// The local zone's current offset from UTC in minutes, positive east of
// Greenwich (Berlin in winter answers 60, New York in winter -300). It is read
// from the C library at every call, so a program that changes TZ and calls
// tzset() gets the new zone's offset from then on. Answers 0 when the C
// library cannot convert the current time. Never fails.
VELA_API int kasTimeZoneMinutesEast();
