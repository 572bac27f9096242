// The elements of a transient list, in list order, by index.
//
// ListElements<AccessorValue> keeps one AccessorValue per element (a counted
// adaptor of its own). ListElements<BasicValue> keeps Basic values packed:
// the bytes of each value, at the width of its native type, one after the
// other in one array (four bytes for an Int32), so that a list of numbers
// costs what the numbers take. A value moves into a counted cell of its own
// the first time a Variable is bound to it (elementAt), exactly as a
// BasicValue does: from then on the Variable and the list share the cell,
// which stays valid whatever happens to the list. The cells stand in a
// second array, made with the first binding (one entry per element, null for
// values that still lie in the packed array), so that a list that is never
// bound pays nothing for them.
//
// Both grow as a std::vector of their elements does, so capacity() answers
// what it answered when every list kept a vector of elements.
//
// Internal to the library.
#pragma once

#include <cstddef>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/Variable.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"

namespace vela {
namespace data_store {
namespace transient {

template <class V>
class ListElements;

template <>
class ListElements<AccessorValue> {
public:
    explicit ListElements(data::DataSpecification*) {}

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    std::size_t capacity() const { return values_.capacity(); }
    std::size_t max_size() const { return values_.max_size(); }
    void reserve(std::size_t count) { values_.reserve(count); }
    void clear() { values_.clear(); }
    void swap(ListElements& other) { values_.swap(other.values_); }

    // A new element of `spec` holding `value` (AccessorValue::madeFor, then
    // assign, with their errors), inserted before `index`.
    void insert(std::size_t index, data::DataSpecification* spec, const data::Variable& value);
    void erase(std::size_t index) { values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index)); }

    void bind(std::size_t index, data::Variable& out) const { values_[index].bind(out); }
    bool bindBorrowed(std::size_t index, data::Variable& out, data_adaptor::Adaptor* owner) const {
        return values_[index].bindBorrowed(out, owner);
    }
    int compare(std::size_t index, const data::Variable& value) const {
        return AccessorValue::compare(values_[index], value);
    }

private:
    std::vector<AccessorValue> values_;
};

template <>
class ListElements<BasicValue> {
public:
    // The elements of a list of `spec`, a Basic specification.
    explicit ListElements(data::DataSpecification* spec);

    std::size_t size() const { return bytes_.size() / width_; }
    bool empty() const { return bytes_.empty(); }
    std::size_t capacity() const { return bytes_.capacity() / width_; }
    std::size_t max_size() const { return bytes_.max_size() / width_; }
    void reserve(std::size_t count);
    void clear();
    void swap(ListElements& other);

    // `value` converted into `spec` (the list's element specification, the
    // one the elements were made for) as BasicValue::assign converts it,
    // inserted before `index`; a value that does not convert reports what
    // Variable assignment reports and changes nothing.
    void insert(std::size_t index, data::DataSpecification* spec, const data::Variable& value);
    void erase(std::size_t index);
    // Appends `count` values already in the elements' layout, one after the
    // other at `values`.
    void appendPacked(const void* values, std::size_t count);
    // The bytes of element `index` onwards, when no element is bound (in a
    // cell); null otherwise.
    const void* packed(std::size_t index) const { return cells_.empty() ? bytes_.data() + index * width_ : nullptr; }

    // As BasicValue::bind: the first binding moves the value into its cell.
    void bind(std::size_t index, data::Variable& out) const;
    // The value where it lies now, without references.
    bool bindBorrowed(std::size_t index, data::Variable& out, data_adaptor::Adaptor* owner) const;
    // BasicValue::compare of the element with `value`.
    int compare(std::size_t index, const data::Variable& value) const;

private:
    // The bytes of element `index`: in its cell once it has one.
    const void* bytesAt(std::size_t index) const;

    data::DataSpecification* spec_;
    std::size_t width_;
    std::vector<unsigned char> bytes_;
    // Empty until the first binding, then one entry per element.
    mutable std::vector<boost::intrusive_ptr<details::BasicValueCell>> cells_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
