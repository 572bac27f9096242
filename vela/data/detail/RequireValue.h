// The check in front of every date and time operation that needs a value:
// a null value reports DataError::NullValue ("NULL value."). Internal to the
// library.
#pragma once

#include "vela/data/DataError.h"

namespace vela {
namespace data {
namespace detail {

inline void requireValue(bool isNull) {
    if (isNull) report(DataError::NullValue);
}

}  // namespace detail
}  // namespace data
}  // namespace vela
