/*
 * Supplies ordering, equality and default answers about an attribute's definition, leaving its
 * name and ids to the subclass. Both compare() and equals() rest on offset and name, but only
 * equals() looks at the value type, so compare() can answer 0 for two attributes that equals()
 * tells apart.
 */
#include "vela/data_adaptor/Attribute.h"

#include "vela/data/StandardSpecifications.h"
#include "vela/data_adaptor/SchemaOrdering.h"

namespace vela {
namespace data_adaptor {

// The base receives the specification of attributes as such, while the value's type is kept apart
// in valueSpecification_. With a null store, the last release deletes the adaptor directly.
Attribute::Attribute(data::DataSpecification* valueSpecification)
    : Adaptor(data::SpecificationForBase<data::Attribute>::get(), nullptr),
      valueSpecification_(valueSpecification),
      offset_(0),
      fixedArrayElementSize_(0),
      variableArrayElementSize_(0) {}

Attribute::~Attribute() = default;

const char* Attribute::typeName() const { return "vela::data_adaptor::Attribute"; }

void Attribute::setAccessInfo(unsigned offset, unsigned fixedArrayElementSize, unsigned variableArrayElementSize) {
    offset_ = offset;
    fixedArrayElementSize_ = fixedArrayElementSize;
    variableArrayElementSize_ = variableArrayElementSize;
}

int Attribute::compare(const Adaptor& other) const {
    if (&other == this) return 0;
    if (int byType = detail::compareLogicalTypeOf(other, data::LogicalType::Attribute)) return byType;
    const Attribute* otherAttribute = dynamic_cast<const Attribute*>(&other);
    if (otherAttribute == nullptr) return -1;
    // Compared and not subtracted because offsets are unsigned: with 32 bits, 0 minus 3000000000
    // wraps to 1294967296 and would order the smaller offset last.
    if (offset_ != otherAttribute->offset_) return offset_ < otherAttribute->offset_ ? -1 : 1;
    return detail::compareNames(name(), otherAttribute->name());
}

bool Attribute::ensureLatest() { return true; }

bool Attribute::isLatest() const { return true; }

// Identity only: a second adaptor with the same offset, name and value type satisfies equals() but
// not this.
bool Attribute::sameAttributeAs(const Attribute& other) const { return &other == this; }

bool Attribute::equals(const Attribute& other) const {
    if (&other == this) return true;
    if (offset_ != other.offset_) return false;
    if (detail::compareNames(name(), other.name()) != 0) return false;
    // The adaptors' own specifications are both the Attribute specification;
    // what sets two attributes apart is the type of their values.
    return detail::sameSpecification(specification(true), other.specification(true)) &&
           detail::sameSpecification(valueSpecification_, other.valueSpecification_);
}

}  // namespace data_adaptor
}  // namespace vela
