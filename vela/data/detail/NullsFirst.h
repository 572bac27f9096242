// The ordering shared by the date and time value classes: a null value equals
// only a null value and orders before every other value; two values that are
// not null are ordered by their host type.
//
// Each value class V provides isNull() and host(); its comparison operators
// and compareTo() are these templates.
#pragma once

namespace vela {
namespace data {
namespace detail {

// 0 when equal, -1 when `a` orders first, 1 when `b` does.
template <class V>
constexpr int compareNullsFirst(const V& a, const V& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.host() > b.host()) return 1;
    if (a.host() < b.host()) return -1;
    return 0;
}

template <class V>
constexpr bool equalNullsFirst(const V& a, const V& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.host() == b.host();
}

template <class V>
constexpr bool lessNullsFirst(const V& a, const V& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    return a.host() < b.host();
}

template <class V>
constexpr bool lessOrEqualNullsFirst(const V& a, const V& b) {
    if (a.isNull() || b.isNull()) return a.isNull();
    return a.host() <= b.host();
}

}  // namespace detail
}  // namespace data
}  // namespace vela
