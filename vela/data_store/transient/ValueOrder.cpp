/*
 * Picks, once per specification, the native comparison that BasicKeyOrder then calls for each pair
 * of keys.
 */
#include "vela/data_store/transient/ValueOrder.h"

#include <cmath>
#include <type_traits>

#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/ValueAccessNativeType.h"

namespace vela {
namespace data_store {
namespace transient {

RawOrder rawOrderFor(const data::DataSpecification* element) {
    if (element == nullptr) return nullptr;
    const unsigned int type = element->logicalType();
    // Needed besides the test on T below: std::is_integral also holds for bool and character
    // types.
    if (type != data::LogicalType::Integer && type != data::LogicalType::Real) return nullptr;
    RawOrder chosen = nullptr;
    data::details::withNativeType(*element, [&](auto native) {
        using T = typename decltype(native)::type;
        // Other native types leave `chosen` null, which selects the general order.
        if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) chosen = &rawOrder<T>;
    });
    return chosen;
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
