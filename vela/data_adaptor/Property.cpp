#include "vela/data_adaptor/Property.h"

#include "vela/data/StandardSpecifications.h"
#include "vela/data_adaptor/SchemaOrdering.h"

namespace vela {
namespace data_adaptor {

Property::Property(data::DataSpecification* propertySpecification)
    : Adaptor(data::SpecificationForBase<data::Property>::get(), nullptr),
      propertySpecification_(propertySpecification) {}

Property::~Property() = default;

const char* Property::typeName() const { return "vela::data_adaptor::Property"; }

int Property::compare(const Adaptor& other) const {
    if (&other == this) return 0;
    if (int byType = detail::compareLogicalTypeOf(other, data::LogicalType::Property)) return byType;
    const Property* otherProperty = dynamic_cast<const Property*>(&other);
    if (otherProperty == nullptr) return -1;
    return detail::compareNames(name(), otherProperty->name());
}

bool Property::equals(const Property& other) const {
    if (&other == this) return true;
    if (detail::compareNames(name(), other.name()) != 0) return false;
    // The adaptors' own specifications are both the Property specification;
    // what sets two properties of one name apart is the type of their values.
    return detail::sameSpecification(specification(true), other.specification(true)) &&
           detail::sameSpecification(propertySpecification_, other.propertySpecification_);
}

}  // namespace data_adaptor
}  // namespace vela
