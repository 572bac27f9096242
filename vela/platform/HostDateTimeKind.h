// What a time or date-time reading is relative to.
//
// The kind travels in the two lowest bits of a stored kaTime or kaDateTime.
// Local readings are on the clock of the process's time zone, Utc readings on
// the UTC clock, and Unspecified readings say nothing about a zone. The bit
// pattern 3 is not a kind of its own: stored values that carry it read back as
// Unspecified, and constructors accept it unchanged so that stored bits can be
// rebuilt exactly.
#pragma once

enum class kaKind : unsigned { Unspecified = 0, Local = 1, Utc = 2 };
