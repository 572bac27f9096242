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
