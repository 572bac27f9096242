/*
 * Stores a list's elements either as one AccessorValue each or as packed bytes with optional
 * counted cells. In the packed form an element starts in bytes_ and moves to a cell when bind()
 * first needs a shared home for it. From then on the cell holds the current value and the packed
 * bytes are only a placeholder that keeps the indexes right. Reads therefore go through bytesAt(),
 * and insertions and removals keep both arrays in step.
 */
#include "vela/data_store/transient/ListElements.h"

#include <cstring>
#include <utility>

#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data_store/transient/ObjectLayout.h"

namespace vela {
namespace data_store {
namespace transient {

void ListElements<AccessorValue>::insert(std::size_t index, data::DataSpecification* spec,
                                         const data::Variable& value) {
    // The element is made and assigned before the vector is touched, so a value that is refused
    // leaves the list as it was.
    AccessorValue element = AccessorValue::madeFor(spec);
    element.assign(value);
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
}

ListElements<BasicValue>::ListElements(data::DataSpecification* spec) : spec_(spec), width_(basicWidthOf(*spec)) {}

void ListElements<BasicValue>::reserve(std::size_t count) {
    bytes_.reserve(count * width_);
    if (!cells_.empty()) cells_.reserve(count);
}

void ListElements<BasicValue>::clear() {
    bytes_.clear();
    cells_.clear();
}

void ListElements<BasicValue>::swap(ListElements& other) {
    // The width has to travel with the bytes, because size() and every offset are worked out from
    // it.
    std::swap(spec_, other.spec_);
    std::swap(width_, other.width_);
    bytes_.swap(other.bytes_);
    cells_.swap(other.cells_);
}

void ListElements<BasicValue>::insert(std::size_t index, data::DataSpecification* spec, const data::Variable& value) {
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    // Sixteen bytes are enough because basicWidthOf never answers more.
    alignas(16) unsigned char converted[16] = {};
    if (value.specification() == spec) {
        // A value of this very specification has this layout: nothing to
        // convert (only the value's own width is read: a bound value may lie
        // in a narrow slot).
        std::memcpy(converted, data::details::ValueAccess::Internals::readAddress(value), width_);
    } else {
        // Converted aside, so that a refused value changes nothing.
        data::Variable into(spec);
        into = value;
        std::memcpy(converted, data::details::ValueAccess::Internals::readAddress(into), width_);
    }
    // The cells first: should it fail, the bytes are as they were.
    if (!cells_.empty()) cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index), nullptr);
    // Undoing the cell entry keeps one cell entry per element when the byte array cannot grow.
    try {
        bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(index * width_), converted, converted + width_);
    } catch (...) {
        if (!cells_.empty()) cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(index));
        throw;
    }
}

void ListElements<BasicValue>::appendPacked(const void* values, std::size_t count) {
    const auto* first = static_cast<const unsigned char*>(values);
    // The capacity single appends would have grown the array to (each
    // growth doubles a full array, or makes room for one), which capacity()
    // shows.
    const std::size_t needed = size() + count;
    // With 4 elements in a full array of 4, appending 5 needs 9, so the capacity goes 4, 8, 16 and
    // is reserved once.
    std::size_t grown = capacity();
    while (grown < needed) grown = grown == 0 ? 1 : grown * 2;
    if (grown != capacity()) bytes_.reserve(grown * width_);
    bytes_.insert(bytes_.end(), first, first + count * width_);
    // New entries are null, which marks the appended values as still lying in the packed array.
    if (!cells_.empty()) cells_.resize(size());
}

void ListElements<BasicValue>::erase(std::size_t index) {
    const auto at = bytes_.begin() + static_cast<std::ptrdiff_t>(index * width_);
    bytes_.erase(at, at + static_cast<std::ptrdiff_t>(width_));
    if (!cells_.empty()) cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(index));
}

const void* ListElements<BasicValue>::bytesAt(std::size_t index) const {
    // A bound element may have been written through its Variable, so the cell goes before the
    // packed bytes, which are not updated.
    if (!cells_.empty() && cells_[index]) return cells_[index]->address();
    return bytes_.data() + index * width_;
}

void ListElements<BasicValue>::bind(std::size_t index, data::Variable& out) const {
    if (cells_.empty()) cells_.resize(size());
    boost::intrusive_ptr<details::BasicValueCell>& cell = cells_[index];
    if (!cell) {
        boost::intrusive_ptr<details::BasicValueCell> made(new details::BasicValueCell(spec_));
        std::memcpy(made->address(), bytes_.data() + index * width_, width_);
        cell = std::move(made);
    }
    data::details::ValueAccess::setVariable(out, cell->address(), cell->spec(), cell.get());
}

bool ListElements<BasicValue>::bindBorrowed(std::size_t index, data::Variable& out,
                                            data_adaptor::Adaptor* owner) const {
    // An element without a cell is borrowed straight from the packed array, so an insertion that
    // reallocates the array leaves that address stale.
    data::details::ValueAccess::Internals::bindBorrowed(out, const_cast<void*>(bytesAt(index)), spec_, owner);
    return true;
}

int ListElements<BasicValue>::compare(std::size_t index, const data::Variable& value) const {
    data::Variable element(spec_);
    // The bytes are copied into a temporary Variable of the list's specification, so comparing
    // never makes a cell.
    std::memcpy(details::BasicValueCell::bytesOf(element), bytesAt(index), width_);
    return data_adaptor::details::compareAsElements(element, value);
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
