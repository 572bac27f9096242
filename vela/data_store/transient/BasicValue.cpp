#include "vela/data_store/transient/BasicValue.h"

#include <cstring>

#include "vela/data/DataError.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/Interval.h"
#include "vela/data/LogicalType.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/Time.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/ValueAccessNativeType.h"
#include "vela/data_store/transient/ObjectLayout.h"
#include "vela/data_store/transient/ValueOrder.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

bool isBasic(const data::DataSpecification* spec) {
    const unsigned int type = spec->logicalType();
    return type != 0 && (type & ~static_cast<unsigned int>(data::LogicalType::Basic)) == 0;
}

template <class Host>
void storeHost(void* address, const Host& host) {
    static_assert(sizeof(Host) <= 16, "every Basic value fits in 16 bytes");
    std::memcpy(address, &host, sizeof host);
}

// The initial contents of a new value, as a new attribute value has them;
// the bytes start all zero.
void storeInitialContents(void* address, const data::DataSpecification& spec) {
    switch (spec.logicalType()) {
        case data::LogicalType::Date: storeHost(address, data::Date().host()); break;
        case data::LogicalType::Time: storeHost(address, data::Time().host()); break;
        // A date-time with offset starts with the default date-time and a
        // zero offset after it.
        case data::LogicalType::DateTime:
        case data::LogicalType::DateTimeOffset: storeHost(address, data::DateTime().host()); break;
        case data::LogicalType::Interval: storeHost(address, data::Interval::nullValue().host()); break;
        default: break;
    }
}

// A Variable without specification reports DataError::NullValue, one that
// is not Basic DataError::IncompatibleValue with its text and "Basic".
void requireBasic(const data::Variable& value) {
    if (value.isNull()) data::report(data::DataError::NullValue);
    if (!isBasic(value.specification()))
        data::report(data::DataError::IncompatibleValue, value.specification()->toString(),
                     data::SpecificationForLogicalType<4047>::get()->toString());
}

}  // namespace

namespace details {

BasicValueCell::BasicValueCell(data::DataSpecification* spec)
    : Adaptor(spec, nullptr), spec_(spec), value_(spec) {}

BasicValueCell::~BasicValueCell() = default;

const char* BasicValueCell::typeName() const { return "vela::data_adaptor::Adaptor"; }

int BasicValueCell::compare(const data_adaptor::Adaptor& other) const {
    const auto* cell = dynamic_cast<const BasicValueCell*>(&other);
    return cell != nullptr ? value_.compare(cell->value_) : -1;
}

void BasicValueCell::setEqualTo(const data_adaptor::Adaptor& other) {
    if (const auto* cell = dynamic_cast<const BasicValueCell*>(&other)) value_ = cell->value_;
}

}  // namespace details

BasicValue::BasicValue(data::DataSpecification* spec) : spec_(spec), bytes_{} {}

BasicValue BasicValue::madeFor(data::DataSpecification* spec) {
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    BasicValue made(spec);
    storeInitialContents(made.bytes_, *spec);
    return made;
}

BasicValue BasicValue::madeFrom(const data::Variable& value) {
    requireBasic(value);
    BasicValue made(value.specification());
    made.assign(value);
    return made;
}

void BasicValue::assign(const data::Variable& value) {
    if (cell_) {
        cell_->value() = value;
        return;
    }
    // A value of this very specification has this layout: nothing to
    // convert (only the value's own width is read: a bound value may lie in
    // a narrow slot).
    if (value.specification() == spec_.get()) {
        std::memcpy(bytes_, data::details::ValueAccess::Internals::readAddress(value), basicWidthOf(*spec_));
        return;
    }
    // Converted aside, so that a refused value leaves the bytes as they are.
    data::Variable converted(spec_.get());
    converted = value;
    std::memcpy(bytes_, details::BasicValueCell::bytesOf(converted), sizeof bytes_);
}

data::Variable BasicValue::value() const {
    data::Variable copy(spec_.get());
    std::memcpy(details::BasicValueCell::bytesOf(copy), bytes(), sizeof bytes_);
    return copy;
}

void BasicValue::bind(data::Variable& out) const {
    if (!cell_) {
        boost::intrusive_ptr<details::BasicValueCell> cell(new details::BasicValueCell(spec_.get()));
        std::memcpy(cell->address(), bytes_, sizeof bytes_);
        cell_ = std::move(cell);
    }
    data::details::ValueAccess::setVariable(out, cell_->address(), cell_->spec(), cell_.get());
}

bool BasicValue::bindBorrowed(data::Variable& out, data_adaptor::Adaptor* owner) const {
    data::details::ValueAccess::Internals::bindBorrowed(out, const_cast<void*>(bytes()), spec_.get(), owner);
    return true;
}

void BasicValue::bindCopy(data::Variable& out) const {
    BasicValue copy(spec_.get());
    std::memcpy(copy.bytes_, bytes(), sizeof bytes_);
    copy.bind(out);
}

BasicKey BasicKey::madeFrom(const data::Variable& value) {
    requireBasic(value);
    BasicKey made(value.specification());
    // A number is its bytes: assigning it to a Variable of its very
    // specification reads and writes them unchanged.
    const data::DataSpecification& spec = *value.specification();
    if (spec.logicalType() == data::LogicalType::Integer || spec.logicalType() == data::LogicalType::Real) {
        std::size_t width = 0;
        data::details::withNativeType(spec, [&](auto native) { width = sizeof(typename decltype(native)::type); });
        if (width != 0 && width <= sizeof made.bytes_) {
            std::memcpy(made.bytes_, data::details::ValueAccess::Internals::readAddress(value), width);
            return made;
        }
    }
    // Anything else is assigned as a Variable of the key's own
    // specification is, with its errors, and kept as the bytes that took
    // the value.
    data::Variable slot(value.specification());
    slot = value;
    std::memcpy(made.bytes_, details::BasicValueCell::bytesOf(slot), sizeof made.bytes_);
    return made;
}

int BasicKey::compare(const BasicKey& a, const BasicKey& b) {
    if (a.spec_ == b.spec_) {
        if (const RawOrder raw = rawOrderFor(a.spec_.get())) return raw(a.bytes_, b.bytes_);
    }
    return data_adaptor::details::compareAsElements(a.value(), b.value());
}

int BasicKey::compare(const BasicKey& a, const data::Variable& b) {
    if (a.spec_.get() == b.specification()) {
        if (const RawOrder raw = rawOrderFor(a.spec_.get())) return raw(a.bytes_, rawBytesOf(b));
    }
    return data_adaptor::details::compareAsElements(a.value(), b);
}

data::Variable BasicKey::value() const {
    data::Variable copy(spec_.get());
    std::memcpy(details::BasicValueCell::bytesOf(copy), bytes_, sizeof bytes_);
    return copy;
}

void BasicKey::bindCopy(data::Variable& out) const {
    BasicValue copy = BasicValue::madeFor(spec_.get());
    copy.assign(value());
    copy.bind(out);
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
