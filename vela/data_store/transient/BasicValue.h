// One element of a Basic type (a number, a date, a Guid ...) in a transient
// collection.
//
// The value lives in place, in the collection's array or tree, until a
// Variable is first bound to it (List::elementAt, Map::getValue); from then
// on it lives in a small counted cell of its own, with a counted reference
// to its specification. The bound Variable holds the cell, so it stays valid
// whatever happens to the collection afterwards: the list may grow and move
// its array, the element may be removed (the Variable then keeps the
// detached value), the collection may go. Elements that are only added and
// read as values (appends, comparisons, copies) never need a cell. Copying a
// BasicValue shares its cell; the collections never copy elements, they
// move them.
//
// Set elements and map keys are never bound in place (changing one would
// break the order of its tree), so they are kept as a BasicKey instead: the
// value and its counted specification right in the tree's node, found
// without a further indirection.
//
// Ordering: the collection order of the values (Variable::compare, with a
// NaN after every number and equal only to a NaN).
//
// Internal to the library.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_store {
namespace transient {

namespace details {

// The storage of one Basic value: a Variable of its specification that
// holds the value in its own 16 bytes. It belongs to no data store and is
// deleted when its last reference goes.
class BasicValueCell final : public data_adaptor::Adaptor {
public:
    explicit BasicValueCell(data::DataSpecification* spec);
    ~BasicValueCell() override;

    const data::Variable& value() const { return value_; }
    data::Variable& value() { return value_; }
    data::DataSpecification* spec() const { return spec_.get(); }

    // The raw bytes of the value, for Variables bound to the cell.
    void* address() { return data(value_, true); }

    // The bytes of the value held by a Variable of Basic type.
    static void* bytesOf(data::Variable& value) { return data(value, true); }

    // By the values; `other` that is not a cell orders after.
    int compare(const data_adaptor::Adaptor& other) const override;
    // Takes `other`'s value when it is a cell; otherwise nothing.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

private:
    const char* typeName() const override;

    boost::intrusive_ptr<data::DataSpecification> spec_;
    data::Variable value_;
};

}  // namespace details

class BasicValue {
public:
    // A value of `spec` with the initial contents of a new attribute value
    // of that type: the host's default date, time and date-time (with a zero
    // offset), the null interval, else all zero. `spec` must be Basic.
    static BasicValue madeFor(data::DataSpecification* spec);

    // A copy of `value` under `value`'s own specification. A Variable without
    // specification reports DataError::NullValue; one that is not Basic
    // reports DataError::IncompatibleValue with its text and "Basic".
    static BasicValue madeFrom(const data::Variable& value);

    // Converts `value` into this value's specification and stores it, with
    // the errors of Variable assignment (DataError::IncompatibleValue, the
    // range errors of narrowing); a failing conversion changes nothing.
    void assign(const data::Variable& value);

    // Binds `out` to the value in place: writing through `out` changes it.
    // The first binding moves the value into its cell.
    void bind(data::Variable& out) const;

    // Binds `out` to a new copy of the value, for elements whose change
    // would break the order of their set or map.
    void bindCopy(data::Variable& out) const;

    // Binds the empty `out` to the value where it lies now, without
    // references, for one read while `owner` (the collection) holds it
    // (ValueAccess::Internals::bindBorrowed); answers true.
    bool bindBorrowed(data::Variable& out, data_adaptor::Adaptor* owner) const;

    // A copy of the value, data bound to its own bytes.
    data::Variable value() const;

    // Negative, zero or positive as `a` orders before, with or after `b`.
    static int compare(const BasicValue& a, const BasicValue& b) {
        return data_adaptor::details::compareAsElements(a.value(), b.value());
    }
    static int compare(const BasicValue& a, const data::Variable& b) {
        return data_adaptor::details::compareAsElements(a.value(), b);
    }

private:
    explicit BasicValue(data::DataSpecification* spec);

    const void* bytes() const { return cell_ ? cell_->address() : bytes_; }

    boost::intrusive_ptr<data::DataSpecification> spec_;
    // Null until the first binding.
    mutable boost::intrusive_ptr<details::BasicValueCell> cell_;
    alignas(8) unsigned char bytes_[16];
};

// A Basic set element or map key, held by value.
class BasicKey {
public:
    // A copy of `value` under `value`'s own specification; errors as
    // BasicValue::madeFrom.
    static BasicKey madeFrom(const data::Variable& value);

    // Binds `out` to a new copy of the value.
    void bindCopy(data::Variable& out) const;

    // A copy of the value, data bound to its own bytes.
    data::Variable value() const;

    // The raw bytes of the value, in the layout of its specification: what
    // the raw orders of sets and maps compare, right in the tree's node.
    const void* bytes() const { return bytes_; }

    // The collection order of the values (compareAsElements); numbers of
    // one specification compare by their bytes, as sets order them.
    static int compare(const BasicKey& a, const BasicKey& b);
    static int compare(const BasicKey& a, const data::Variable& b);

private:
    explicit BasicKey(data::DataSpecification* spec) : spec_(spec), bytes_{} {}

    boost::intrusive_ptr<data::DataSpecification> spec_;
    // Read and written with memcpy only: no alignment beyond the pointer's,
    // so that a tree node stays small.
    unsigned char bytes_[16];
};

// How an ordered container keeps values of kind V: Basic ones by value,
// every other kind as it is.
template <class V>
struct OrderedStorage {
    using type = V;
};
template <>
struct OrderedStorage<BasicValue> {
    using type = BasicKey;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
