// The lists of the transient store.
//
// TransientList<BasicValue> keeps elements of a Basic type,
// TransientList<AccessorValue> elements of every other type; the transient
// factory picks one from the list's element specification. Elements sit in a
// growable array in list order (ListElements.h: Basic values packed at their
// own width), so elementAt and append cost a constant time. Every value that goes in is converted into the element type (a
// Basic value) or deep-copied (any other). Each change of the list (insert,
// append, remove, clear, reserve) counts up its modification number, which
// its sequences observe; writing through a Variable bound to an element
// changes no number.
//
// Internal to the library: clients reach lists through vela::data::List.
#pragma once

#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/List.h"
#include "vela/data_store/transient/ListElements.h"

namespace vela {
namespace data_store {
namespace transient {

template <class V>
class TransientList final : public data_adaptor::List {
public:
    // An empty list of `spec`, whose ListFacet gives the element
    // specification and, through a non-zero fixed storage size, a fixed
    // capacity limit.
    TransientList(data::DataSpecification* spec, const DataStoreAdaptor* store);
    ~TransientList() override;

    bool openForSequencing(int& version) override;

    // The transient store keeps no separate storage: false, false and true.
    bool createCollection() override;
    bool deleteCollection() override;
    bool exists() const override;

    bool empty() const override;
    unsigned long long size() const override;
    void clear() override;

    // An index not below the size reports DataError::OutOfRange with the
    // index, 0 and the size.
    void elementAt(unsigned long long index, data::Variable& out) const override;

    // As elementAt(), but bound in place without references: a Basic value
    // where it lies now (without the cell elementAt() moves it into), any
    // other to its adaptor.
    bool bindElement(unsigned long long index, data::Variable& out) const override;

    // Basic elements of the layout asked for, none of them bound: they lie
    // packed (ListElements.h).
    const void* packedElements(const data::DataSpecification* layout, unsigned long long first,
                               std::size_t count) const override;
    bool appendPacked(const data::DataSpecification* layout, const void* values, std::size_t count) override;

    unsigned long long capacity() const override;
    // The fixed capacity limit; 0 when there is none.
    unsigned long long fixedCapacity() const override;
    // 0: a transient list has no fixed size.
    unsigned long long fixedSize() const override;

    // Grows the capacity to at least `count`. A count above 2147483647, the
    // most elements a list indexes (its errors report indexes as 32-bit
    // numbers), raises the range error of vela::error::Error
    // ("Value <count> of count is out of the range 0 to 2147483647."); a
    // count the memory cannot hold raises its overflow error ("Not enough
    // memory to reserve room in the list: <count> elements"). A failing
    // reserve leaves the list unchanged.
    void reserve(unsigned long long count) override;

    // An index above the size reports DataError::OutOfRange; a list at its
    // fixed limit reports DataError::ListCapactityExceeded with the limit;
    // the conversion of `value` reports what Variable assignment reports. A
    // failing insert leaves the list unchanged.
    void insert(unsigned long long index, const data::Variable& value) override;

    // Removes the first element equal to `value` in the collection order (a
    // NaN equals only a NaN); a value of another type equals none, and
    // nothing is reported.
    void remove(const data::Variable& value) override;

    // An index not below the size reports DataError::OutOfRange.
    void remove(unsigned long long index) override;

    // A list at its fixed limit reports DataError::ListCapactityExceeded
    // with the limit; conversion errors as insert.
    void append(const data::Variable& value) override;

    // As data_adaptor::List, with the new elements converted into an array
    // of their own that replaces this list's only once every one went in:
    // more elements than the fixed limit report
    // DataError::ListCapactityExceeded with the limit, an element that does
    // not convert what append reports, and the list is then unchanged.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

private:
    void requireRoom() const;
    [[noreturn]] void reportOutOfRange(unsigned long long index) const;

    // First, so that the specification outlives the elements.
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    data::DataSpecification* elementSpec_;
    ListElements<V> elements_;
    unsigned int version_;
    unsigned long long fixedLimit_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
