// The adaptor interface of properties.
//
// A property is a named, typed slot that an object can carry besides the
// attributes of its class. Schema providers keep them (findOrAddProperty) and
// derive them from data_adaptor::Property; clients reach them through
// vela::data::Property handles. The adaptor does not own its property
// specification: the subclass that hands it in keeps it alive.
#pragma once

#include "vela/data_adaptor/Adaptor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {

class VELA_API Property : public Adaptor {
public:
    ~Property() override;

    // "vela::data_adaptor::Property".
    const char* typeName() const override;

    // 0 for this very adaptor. Otherwise an adaptor of a greater logical type
    // than Property orders after this one (-1), a smaller one before it (1);
    // then the names, byte by byte as unsigned.
    int compare(const Adaptor& other) const override;

    virtual const char* name() const = 0;
    virtual unsigned id() const = 0;
    // Equal names and equal value types (see the definition for the facets).
    virtual bool equals(const Property& other) const;

    // The specification of the property's value; not counted here.
    data::DataSpecification* propertySpecification() const { return propertySpecification_; }

protected:
    // The adaptor's own specification is the standard Property
    // specification; it belongs to no data store.
    explicit Property(data::DataSpecification* propertySpecification);

    void setPropertySpecification(data::DataSpecification* propertySpecification) {
        propertySpecification_ = propertySpecification;
    }

private:
    data::DataSpecification* propertySpecification_;
};

}  // namespace data_adaptor
}  // namespace vela
