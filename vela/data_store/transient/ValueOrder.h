// The order of the elements of transient sets and of the keys of transient
// maps.
//
// A transparent comparator over BasicValue or AccessorValue: besides two
// stored values it compares a stored value with a plain Variable, so that a
// lookup by a Variable makes no element (no allocation, no copy of the
// key).
//
// Internal to the library.
#pragma once

#include "vela/data/Variable.h"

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

}  // namespace transient
}  // namespace data_store
}  // namespace vela
