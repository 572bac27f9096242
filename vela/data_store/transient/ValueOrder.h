// The order of the elements of transient sets and of the keys of transient
// maps.
//
// A transparent comparator over BasicKey or AccessorValue: besides two
// stored values it compares a stored value with a plain Variable, so that a
// lookup by a Variable of the element type makes no element. The order is
// that of collections (data_adaptor::details::compareAsElements, which
// V::compare applies): Variable::compare, except that a float or double
// NaN orders after every number and is equal only to a NaN. Variable::compare
// alone would find a NaN equal to everything, which is no strict weak order:
// a set holding a NaN would then refuse every number and find any.
//
// A set of Basic elements, whose elements and probes all hold the layout of
// its element specification, uses BasicKeyOrder instead: it chooses a raw
// order once from that specification, so that integers and floats of one
// width compare as native numbers (with the same NaN rule) without a call
// into the Variables' general comparison; other types keep the general
// order.
//
// Internal to the library.
#pragma once

#include <cmath>
#include <type_traits>

#include "vela/data/DataSpecification.h"
#include "vela/data/Variable.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data_store/transient/BasicValue.h"

namespace vela {
namespace data_store {
namespace transient {

template <class V>
struct ValueOrder {
    using is_transparent = void;

    bool operator()(const V& a, const V& b) const { return V::compare(a, b) < 0; }
    bool operator()(const V& a, const data::Variable& b) const { return V::compare(a, b) < 0; }
    bool operator()(const data::Variable& a, const V& b) const { return V::compare(b, a) > 0; }
};

// Negative, zero or positive as the value at `a` orders before, with or
// after the value at `b`, both in one layout.
using RawOrder = int (*)(const void* a, const void* b);

// The collection order of two native numbers: a NaN after every number,
// equal only to a NaN.
template <class T>
inline int nativeOrder(T left, T right) {
    if constexpr (std::is_floating_point_v<T>) {
        const bool leftNaN = std::isnan(left);
        const bool rightNaN = std::isnan(right);
        if (leftNaN || rightNaN) return leftNaN == rightNaN ? 0 : (leftNaN ? 1 : -1);
    }
    return left < right ? -1 : (right < left ? 1 : 0);
}

// The raw order of values of native type T.
template <class T>
int rawOrder(const void* a, const void* b) {
    return nativeOrder(data::details::loadRaw<T>(a), data::details::loadRaw<T>(b));
}

// The raw order of values of `element`, or null when they need the general
// one (any type but integers and floats, a layout without native type).
RawOrder rawOrderFor(const data::DataSpecification* element);

// The bytes a Basic Variable holds its value in.
inline const void* rawBytesOf(const data::Variable& value) {
    return data::details::ValueAccess::Internals::readAddress(value);
}

// A value looked up in a set or map of Basic keys: its bytes found once for
// every comparison of the walk down the tree.
struct BasicProbe {
    const data::Variable* value;
    const void* bytes;
};

// A number looked up in a set whose raw order is rawOrder<T>: compared
// inline on the walk down the tree, in the same order.
template <class T>
struct NativeProbe {
    T value;
};

// The order of BasicKeys that all hold the layout of one specification.
struct BasicKeyOrder {
    using is_transparent = void;

    BasicKeyOrder() = default;
    explicit BasicKeyOrder(RawOrder raw) : raw_(raw) {}

    bool operator()(const BasicKey& a, const BasicKey& b) const {
        return (raw_ != nullptr ? raw_(a.bytes(), b.bytes()) : BasicKey::compare(a, b)) < 0;
    }
    bool operator()(const BasicKey& a, const data::Variable& b) const {
        return (raw_ != nullptr ? raw_(a.bytes(), rawBytesOf(b)) : BasicKey::compare(a, b)) < 0;
    }
    bool operator()(const BasicKey& a, const BasicProbe& b) const {
        return (raw_ != nullptr ? raw_(a.bytes(), b.bytes) : BasicKey::compare(a, *b.value)) < 0;
    }
    bool operator()(const BasicProbe& a, const BasicKey& b) const {
        return (raw_ != nullptr ? raw_(a.bytes, b.bytes())
                                : data_adaptor::details::compareAsElements(*a.value, b.value())) < 0;
    }
    bool operator()(const data::Variable& a, const BasicKey& b) const {
        return (raw_ != nullptr ? raw_(rawBytesOf(a), b.bytes()) : data_adaptor::details::compareAsElements(a, b.value())) < 0;
    }

    template <class T>
    bool operator()(const BasicKey& a, const NativeProbe<T>& b) const {
        return nativeOrder(data::details::loadRaw<T>(a.bytes()), b.value) < 0;
    }
    template <class T>
    bool operator()(const NativeProbe<T>& a, const BasicKey& b) const {
        return nativeOrder(a.value, data::details::loadRaw<T>(b.bytes())) < 0;
    }

    // Calls `walk` with the form of `probe` that this order compares best:
    // a NativeProbe when the raw order is that of int, long long or double,
    // `probe` itself otherwise.
    template <class Walk>
    decltype(auto) withProbe(const BasicProbe& probe, Walk&& walk) const {
        if (raw_ == &rawOrder<int>) return walk(NativeProbe<int>{data::details::loadRaw<int>(probe.bytes)});
        if (raw_ == &rawOrder<long long>)
            return walk(NativeProbe<long long>{data::details::loadRaw<long long>(probe.bytes)});
        if (raw_ == &rawOrder<double>) return walk(NativeProbe<double>{data::details::loadRaw<double>(probe.bytes)});
        return walk(probe);
    }

    int order(const data::Variable& a, const data::Variable& b) const {
        return raw_ != nullptr ? raw_(rawBytesOf(a), rawBytesOf(b))
                               : data_adaptor::details::compareAsElements(a, b);
    }

private:
    RawOrder raw_ = nullptr;
};

// The order of a set's elements: BasicKeyOrder for Basic ones.
template <class Element>
struct SetOrder {
    using type = ValueOrder<Element>;
    static type madeFor(const data::DataSpecification*) { return type(); }
};
template <>
struct SetOrder<BasicKey> {
    using type = BasicKeyOrder;
    static type madeFor(const data::DataSpecification* element) { return type(rawOrderFor(element)); }
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
