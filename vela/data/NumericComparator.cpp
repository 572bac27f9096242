/*
 * Compares two raw numbers by looking up a function in a table indexed by their kind numbers. The
 * table is filled at compile time with one compareRaw instance for each pair of kinds. An instance
 * loads both operands as their native types, compareValues brings them to a common type, and
 * threeWay turns the result into 1, -1 or 0.
 */
#include "vela/data/NumericComparator.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace vela {
namespace data {
namespace {

// The native type of each numeric kind, by kind number.
template <unsigned short Kind>
struct KindType;
// A new kind needs an entry here as well as a higher KindCount: makeTable instantiates each number
// below KindCount, and one without a type does not compile.
template <> struct KindType<0> { using type = signed char; };
template <> struct KindType<1> { using type = unsigned char; };
template <> struct KindType<2> { using type = short; };
template <> struct KindType<3> { using type = unsigned short; };
template <> struct KindType<4> { using type = int; };
template <> struct KindType<5> { using type = unsigned int; };
template <> struct KindType<6> { using type = float; };
template <> struct KindType<7> { using type = long long; };
template <> struct KindType<8> { using type = unsigned long long; };
template <> struct KindType<9> { using type = double; };

template <class T>
T load(const void* address) {
    // Adaptor-owned storage gives no alignment promise.
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <class T>
int threeWay(T left, T right) {
    // "Greater" first, then "less": a NaN on either side compares equal.
    if (left > right) return 1;
    if (left < right) return -1;
    return 0;
}

template <class L, class R>
int compareValues(L left, R right) {
    // Converting to float can round: int 16777217 against float 16777216 compares equal, because
    // float holds 24 significant bits.
    if constexpr (std::is_floating_point_v<L> || std::is_floating_point_v<R>) {
        using Floating = std::conditional_t<std::is_same_v<L, double> || std::is_same_v<R, double>, double, float>;
        return threeWay(static_cast<Floating>(left), static_cast<Floating>(right));
    } else if constexpr (std::is_signed_v<L> == std::is_signed_v<R>) {
        using Wide = std::conditional_t<std::is_signed_v<L>, long long, unsigned long long>;
        return threeWay(static_cast<Wide>(left), static_cast<Wide>(right));
    } else if constexpr (std::is_signed_v<L>) {
        // A negative signed value orders before every unsigned value.
        if (left < 0) return -1;
        // The cast keeps the value only because negatives have already returned; -1 would
        // otherwise become 18446744073709551615 and order last.
        return threeWay(static_cast<unsigned long long>(left), static_cast<unsigned long long>(right));
    } else {
        // The mirror case: unsigned 3 against signed -1 gives 1.
        if (right < 0) return 1;
        return threeWay(static_cast<unsigned long long>(left), static_cast<unsigned long long>(right));
    }
}

using Comparator = int (*)(const void*, const void*);

template <unsigned short LeftKind, unsigned short RightKind>
int compareRaw(const void* left, const void* right) {
    return compareValues(load<typename KindType<LeftKind>::type>(left),
                         load<typename KindType<RightKind>::type>(right));
}

// The index serves both as column and as template argument, so the position and the kind of a
// comparator cannot drift apart.
template <unsigned short LeftKind, std::size_t... RightKinds>
constexpr void fillRow(Comparator* row, std::index_sequence<RightKinds...>) {
    ((row[RightKinds] = &compareRaw<LeftKind, static_cast<unsigned short>(RightKinds)>), ...);
}

// The array sits in a struct because makeTable could not return a bare array.
struct ComparatorTable {
    Comparator entries[NumericComparator::KindCount][NumericComparator::KindCount];
};

template <std::size_t... LeftKinds>
constexpr ComparatorTable makeTable(std::index_sequence<LeftKinds...>) {
    ComparatorTable table{};
    (fillRow<static_cast<unsigned short>(LeftKinds)>(table.entries[LeftKinds],
                                                     std::make_index_sequence<NumericComparator::KindCount>()),
     ...);
    return table;
}

// Constant data: ready before any start-up code runs.
constexpr ComparatorTable comparators = makeTable(std::make_index_sequence<NumericComparator::KindCount>());

}  // namespace

int NumericComparator::compare(unsigned short leftKind, const void* left, unsigned short rightKind,
                               const void* right) {
    // Left kind 0 and right kind 5 reach the signed-against-unsigned branch of compareValues.
    return comparators.entries[leftKind][rightKind](left, right);
}

}  // namespace data
}  // namespace vela
