// Process initialisation of the host database layer.
#pragma once

#include "vela/platform/Export.h"

// Readies the host types (dates, times, identifiers) for use. Every unit of
// the library may call it while it starts up, so it runs many times: only the
// first call does anything, and calls from several threads are safe.
VELA_API void kapiProcessInit();
