// One element of a non-Basic type (a string, a reference, an object, a
// collection ...) in a transient collection.
//
// The value is a transient adaptor of its own, held through one counted
// reference; elements are deep copies, never shared with the Variable they
// came from. A Variable bound to an element designates that adaptor and
// keeps it alive. An AccessorValue made for a type the transient store
// cannot make (a sequence, a class ...) holds nothing and cannot take a
// value.
//
// Ordering: an empty value orders first (two empty values are equivalent);
// otherwise by the collection order of Variables bound to the two adaptors
// (Variable::compare, which orders values of different types by their
// logical types and values of one type by the adaptors' own comparison).
//
// Internal to the library.
#pragma once

#include "vela/data/Variable.h"
#include "vela/data/accessors/Accessor.h"

namespace vela {
namespace data {
class DataSpecification;
}
namespace data_adaptor {
class Adaptor;
}

namespace data_store {
namespace transient {

class AccessorValue {
public:
    // A new, empty value of `spec` from the transient store's factory; an
    // empty AccessorValue when the factory makes nothing of that type.
    // A null `spec` reports DataError::NullDataSpecification.
    static AccessorValue madeFor(data::DataSpecification* spec);

    // A deep copy of `value` in a new transient adaptor of `value`'s own
    // specification. A Variable without specification reports
    // DataError::NullValue; a type the factory cannot make reports
    // DataError::NullAdaptor with an empty name; a Variable without adaptor
    // DataError::NullAdaptor with "other".
    static AccessorValue madeFrom(const data::Variable& value);

    // A new reference of `spec` (a Reference specification) designating the
    // object with identifier `identifier` in the store that made the
    // reference (the transient store, store number 0); the identifier is
    // converted into the identifier specification of `spec`'s facet first,
    // with the errors of Variable assignment. A `spec` that is not a
    // Reference with an identifier specification reports
    // DataError::IncompatibleValue with `identifier`'s text and `spec`'s.
    static AccessorValue referenceFor(data::DataSpecification* spec, const data::Variable& identifier);

    // Makes this value a copy of `value` (Variable assignment into a bound
    // Variable: DataError::IncompatibleValue for a value of another type,
    // DataError::NullAdaptor with "other" for one without adaptor). An empty
    // AccessorValue reports DataError::NullAdaptor with an empty name.
    void assign(const data::Variable& value);

    // Binds `out` to the adaptor; an empty value makes `out` a null Variable.
    void bind(data::Variable& out) const;

    // Binds the empty `out` to the adaptor without a reference, for one
    // read while the collection holds the value
    // (ValueAccess::Internals::bindBorrowed), and answers true; an empty
    // value makes `out` a null Variable and answers false.
    bool bindBorrowed(data::Variable& out, data_adaptor::Adaptor* owner) const;

    // Binds `out` to a new deep copy of the adaptor, for elements whose
    // change would break the order of their set or map.
    void bindCopy(data::Variable& out) const;

    data_adaptor::Adaptor* adaptor() const { return handle_.adaptor(); }

    // Negative, zero or positive as `a` orders before, with or after `b`.
    static int compare(const AccessorValue& a, const AccessorValue& b);
    static int compare(const AccessorValue& a, const data::Variable& b);

private:
    explicit AccessorValue(data_adaptor::Adaptor* adaptor) : handle_(adaptor) {}

    data::Accessor handle_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
