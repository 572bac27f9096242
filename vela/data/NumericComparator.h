// Comparison of two raw numbers of any of the ten numeric kinds.
//
// Variable::compare orders numbers of different widths, signedness and
// representation by value. The ten kinds are those a specification reports
// (numericKind()): 0 signed 8-bit, 1 unsigned 8-bit, 2 signed 16-bit,
// 3 unsigned 16-bit, 4 signed 32-bit, 5 unsigned 32-bit, 6 32-bit float,
// 7 signed 64-bit, 8 unsigned 64-bit, 9 64-bit float. The table holds one
// comparator per (left kind, right kind) pair, so a comparison costs one
// indexed call and no conversion chain.
//
// Integers compare by exact mathematical value: a negative signed value
// orders before every unsigned one. When either side is floating, the other
// is converted to that floating type (an integer against a float becomes a
// float, a float against a double is widened) and "greater" is tested before
// "less", so a NaN compares equal to everything.
//
// Internal to the library: not exported.
#pragma once

namespace vela {
namespace data {

class NumericComparator {
public:
    static constexpr unsigned short KindCount = 10;

    // Compares the raw value at `left` (of kind `leftKind`) with the one at
    // `right`: 1, -1 or 0. Both kinds must be below KindCount; the bytes may
    // lie at any alignment.
    static int compare(unsigned short leftKind, const void* left, unsigned short rightKind, const void* right);

    static bool isKnownKind(unsigned short kind) { return kind < KindCount; }
};

}  // namespace data
}  // namespace vela
