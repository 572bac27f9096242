// A property of the transient schema.
//
// Made by the provider's findOrAddProperty; it keeps its property
// specification alive itself. Properties are part of the schema, not values:
// assigning one to another is refused.
#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Property.h"
#include "vela/platform/Export.h"

namespace vela {
namespace schema_provider {
namespace transient {

class VELA_API TransientProperty : public data_adaptor::Property {
public:
    // `name` null is taken as "".
    TransientProperty(const char* name, unsigned id, boost::intrusive_ptr<data::DataSpecification> specification);
    ~TransientProperty() override;

    // Reports DataError::InvalidArgument: a schema's property is not a value
    // that can be overwritten.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    const char* name() const override { return name_.c_str(); }
    unsigned id() const override { return id_; }

private:
    std::string name_;
    unsigned id_;
    boost::intrusive_ptr<data::DataSpecification> specification_;
};

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
