// The handle of a property.
//
// A Property handle holds one counted reference to a data_adaptor::Property,
// or none, and forwards to it. Properties come from a schema provider
// (findOrAddProperty, properties()). Every operation reports
// DataError::NullAdaptor with "Property" when the handle is empty.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Property;
}

namespace data {

class DataSpecification;

class VELA_API Property : public Accessor {
public:
    Property();
    // Takes one reference on `adaptor` when it is not null.
    explicit Property(data_adaptor::Property* adaptor);
    Property(const Property& other);
    Property(Property&& other);
    Property& operator=(const Property& other);
    Property& operator=(Property&& other);
    ~Property() override;

    const char* name() const;
    unsigned id() const;
    // The specification of the property's value.
    DataSpecification* propertySpecification() const;

    data_adaptor::Property* adaptor() const;

    // Calls the visitor's visit(const Property&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
