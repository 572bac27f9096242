// Small pieces shared by the transient lists, sets and maps: the checks of
// their specifications, the numbers their errors report, and the conversion
// of a value into a collection's element type.
//
// Internal to the library.
#pragma once

#include <utility>

#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/ValueOrder.h"

namespace vela {
namespace data {
class DataSpecification;
}

namespace data_store {
namespace transient {
namespace details {

// A value converted into the element type of a set or the key type of a map
// before the collection changes: the form to look it up by, and the element
// to insert. Converting reports what Variable assignment reports
// (DataError::IncompatibleValue, the range errors of narrowing), so a value
// that cannot be the collection's element never reaches it.
template <class V>
class ConvertedValue;

// Basic: the value in a Variable of the element specification that keeps it
// in its own bytes (a value of that very specification is used as it is);
// the element is made only when it goes in.
template <>
class ConvertedValue<BasicValue> {
public:
    ConvertedValue(data::DataSpecification* element, const data::Variable& value)
        : given_(value.specification() == element ? &value : nullptr) {
        if (given_ != nullptr) return;
        value_ = data::Variable(element);
        value_ = value;
    }
    const data::Variable& lookup() const { return given_ != nullptr ? *given_ : value_; }
    // The form a set walks its tree with.
    BasicProbe probe() const { return BasicProbe{&lookup(), rawBytesOf(lookup())}; }
    BasicKey element() const { return BasicKey::madeFrom(lookup()); }

private:
    const data::Variable* given_;
    data::Variable value_;
};

// Any other type: the deep copy that would go in (DataError::NullAdaptor
// with an empty name for a type the store cannot make).
template <>
class ConvertedValue<AccessorValue> {
public:
    ConvertedValue(data::DataSpecification* element, const data::Variable& value)
        : copy_(AccessorValue::madeFor(element)) {
        copy_.assign(value);
    }
    explicit ConvertedValue(AccessorValue made) : copy_(std::move(made)) {}
    const AccessorValue& lookup() const { return copy_; }
    const AccessorValue& probe() const { return copy_; }
    AccessorValue element() const { return copy_; }

private:
    AccessorValue copy_;
};

// Whether `spec` is of a Basic type: one or more Basic bits and no other.
// False for null.
bool isBasicSpecification(const data::DataSpecification* spec);

// The element specification (a map's value specification) of `spec` when it
// is exactly of logical type `type` and has a facet; null otherwise.
data::DataSpecification* elementSpecificationOf(const data::DataSpecification* spec, data::LogicalType::type type);

// The key specification of `spec` when it is exactly a Map with a facet.
data::DataSpecification* keySpecificationOf(const data::DataSpecification* spec);

// A count or an index as the error messages take it: a 32-bit number, the
// largest one for anything beyond it.
int reportedNumber(unsigned long long number);

// `element` itself; null reports DataError::MissingElementSpecification
// with the name of the collection's logical type (`type`), and a Basic
// specification that is not of Access level (it fixes no layout to store
// values in) DataError::ElementSpecNotAccessLevel.
data::DataSpecification* requireElementSpecification(data::DataSpecification* element,
                                                     data::LogicalType::type type);

// The same for a map's key specification (DataError::MissingKeySpecification,
// DataError::KeySpecNotAccessLevel).
data::DataSpecification* requireKeySpecification(data::DataSpecification* key);

}  // namespace details
}  // namespace transient
}  // namespace data_store
}  // namespace vela
