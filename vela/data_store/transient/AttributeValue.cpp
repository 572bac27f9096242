/*
 * Keeps one attribute value in one of two forms, chosen at construction from its specification:
 * inline bytes for a basic type, a handle on an adaptor for the others. Binding hides the
 * difference by giving out a Variable on whichever form is in use, and writes through that
 * Variable reach the stored value. The cell makes such a value an adaptor in its own right,
 * comparing and copying by binding both sides.
 */
#include "vela/data_store/transient/AttributeValue.h"

#include <cstring>
#include <utility>

#include "vela/data/DataError.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/ValueAccessNativeType.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/String.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientString.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// Runs in the initialiser lists, ahead of the call on `spec` that sets `basic_`. Members are
// initialised in the order of their declaration, so `spec_` must stay declared before `basic_`.
data::DataSpecification* requireSpecification(data::DataSpecification* spec) {
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    return spec;
}

// The date and time types start at their own defaults rather than at zero
// bytes.
bool hasOwnDefault(data::LogicalType::type type) {
    switch (type) {
        case data::LogicalType::Date:
        case data::LogicalType::Time:
        case data::LogicalType::DateTime:
        case data::LogicalType::DateTimeOffset:
        case data::LogicalType::Interval: return true;
        default: return false;
    }
}

}  // namespace

AttributeValue::AttributeValue(data::DataSpecification* spec)
    : spec_(requireSpecification(spec)), basic_(data::details::isBasicType(spec->logicalType())), bytes_{} {
    if (basic_) {
        initialiseBytes();
        return;
    }
    value_ = data::Accessor(newDefaultValue(spec));
}

data_adaptor::Adaptor* AttributeValue::newDefaultValue(data::DataSpecification* spec) {
    // A string attribute starts as an empty string, not a null one.
    if (spec != nullptr && spec->logicalType() == data::LogicalType::String)
        return createTransientString(spec, &TransientDataStore::instance(), true);
    return TransientDataStore::instance().createAdaptor(spec);
}

// A null `value` for a type that is not basic is kept as it is, with no default made in its place;
// binding then gives a null Variable of the specification.
AttributeValue::AttributeValue(data::DataSpecification* spec, data_adaptor::Adaptor* value)
    : spec_(requireSpecification(spec)), basic_(data::details::isBasicType(spec->logicalType())), bytes_{} {
    if (basic_)
        initialiseBytes();
    else
        value_ = data::Accessor(value);
}

// The bytes are copied to a new address, so no Variable may still be bound to those of `other`: it
// would go on using the old ones. The handle is copied too, and both values share one adaptor
// until `other` is destroyed.
AttributeValue::AttributeValue(AttributeValue&& other) noexcept
    : spec_(std::move(other.spec_)), basic_(other.basic_), value_(other.value_) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
}

AttributeValue::~AttributeValue() = default;

void AttributeValue::initialiseBytes() {
    // Other basic types keep the zero bytes the constructor gave them.
    if (!hasOwnDefault(spec_->logicalType())) return;
    // The default written in the value's own layout, whatever its encoding.
    data::Variable slot(spec_.get());
    slot.setToDefault();
    std::memcpy(bytes_, data::details::ValueAccess::Internals::readAddress(slot), sizeof bytes_);
}

// Inline bytes have no reference count, so the Variable is given `owner`, whose life must cover
// this value. An adaptor value is passed as its own owner instead.
void AttributeValue::bind(data::Variable& out, data_adaptor::Adaptor* owner) {
    if (basic_) {
        data::details::ValueAccess::setVariable(out, bytes_, spec_.get(), owner);
    } else if (data_adaptor::Adaptor* adaptor = value_.adaptor()) {
        data::details::ValueAccess::setVariable(out, nullptr, spec_.get(), adaptor);
    } else {
        // Cleared first, because assigning to a Variable that is still bound would write into the
        // value it designates.
        out.clear();
        out = data::Variable(spec_.get());
    }
}

AttributeValueCell::AttributeValueCell(data::DataSpecification* spec)
    : Adaptor(spec, nullptr), value_(spec) {}

AttributeValueCell::~AttributeValueCell() = default;

const char* AttributeValueCell::typeName() const { return "vela::data_adaptor::Adaptor"; }

int AttributeValueCell::compare(const data_adaptor::Adaptor& other) const {
    const auto* cell = dynamic_cast<const AttributeValueCell*>(&other);
    if (cell == nullptr) return -1;
    // Binding needs a mutable owner; reading through the bindings changes
    // nothing.
    data::Variable mine;
    data::Variable theirs;
    const_cast<AttributeValueCell*>(this)->bind(mine);
    const_cast<AttributeValueCell*>(cell)->bind(theirs);
    return mine.compare(theirs);
}

void AttributeValueCell::setEqualTo(const data_adaptor::Adaptor& other) {
    const auto* cell = dynamic_cast<const AttributeValueCell*>(&other);
    if (cell == nullptr) {
        const data::DataSpecification* theirs = other.specification(true);
        data::report(data::DataError::IncompatibleValue, theirs != nullptr ? theirs->toString() : "",
                     value_.specification()->toString());
    }
    // Going on would bind both Variables to the same storage and assign it to itself.
    if (cell == this) return;
    data::Variable mine;
    data::Variable theirs;
    bind(mine);
    const_cast<AttributeValueCell*>(cell)->bind(theirs);
    // Writes through `mine` into the storage it is bound to, with the type checks of Variable
    // assignment.
    mine = theirs;
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
