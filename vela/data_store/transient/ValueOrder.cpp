#include "vela/data_store/transient/ValueOrder.h"

#include <cmath>
#include <type_traits>

#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/ValueAccessNativeType.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

template <class T>
int rawOrder(const void* a, const void* b) {
    const T left = data::details::loadRaw<T>(a);
    const T right = data::details::loadRaw<T>(b);
    if constexpr (std::is_floating_point_v<T>) {
        // A NaN after every number, equal only to a NaN.
        const bool leftNaN = std::isnan(left);
        const bool rightNaN = std::isnan(right);
        if (leftNaN || rightNaN) return leftNaN == rightNaN ? 0 : (leftNaN ? 1 : -1);
    }
    return left < right ? -1 : (right < left ? 1 : 0);
}

}  // namespace

RawOrder rawOrderFor(const data::DataSpecification* element) {
    if (element == nullptr) return nullptr;
    const unsigned int type = element->logicalType();
    if (type != data::LogicalType::Integer && type != data::LogicalType::Real) return nullptr;
    RawOrder chosen = nullptr;
    data::details::withNativeType(*element, [&](auto native) {
        using T = typename decltype(native)::type;
        if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) chosen = &rawOrder<T>;
    });
    return chosen;
}


}  // namespace transient
}  // namespace data_store
}  // namespace vela
