/*
 * Forwards property queries to the counted adaptor behind the handle. name(), id() and
 * propertySpecification() all go through adaptor(), which is where an empty handle is reported.
 */
#include "vela/schema_provider/Property.h"

#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Property.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Property";
}

Property::Property() = default;
Property::Property(data_adaptor::Property* adaptor) : Accessor(adaptor) {}
Property::Property(const Property& other) = default;
// A named rvalue reference is an lvalue, so this copies: the source keeps its adaptor and both
// handles hold a reference.
Property::Property(Property&& other) : Accessor(other) {}
Property& Property::operator=(const Property& other) = default;
Property& Property::operator=(Property&& other) { return *this = static_cast<const Property&>(other); }
Property::~Property() = default;

data_adaptor::Property* Property::adaptor() const {
    return static_cast<data_adaptor::Property*>(requireAdaptor(kHandleName));
}

const char* Property::name() const { return adaptor()->name(); }

unsigned Property::id() const { return adaptor()->id(); }

DataSpecification* Property::propertySpecification() const { return adaptor()->propertySpecification(); }

// Passes the handle on without testing it, so a visitor can receive an empty one.
void Property::accept(DataVisitor& visitor) { visitor.visit(*this); }

}  // namespace data
}  // namespace vela
