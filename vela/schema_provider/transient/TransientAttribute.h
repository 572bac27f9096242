// An attribute of a class of the transient schema.
//
// Made by TransientClass::addAttribute (through ClassBuilder). It keeps its
// value specification alive itself; its declaring class id is the class
// number of its class, set when the class is activated. Attributes are part
// of the schema, not values: assigning one to another is refused.
#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Attribute.h"
#include "vela/platform/Export.h"

namespace vela {
namespace schema_provider {
namespace transient {

class VELA_API TransientAttribute : public data_adaptor::Attribute {
public:
    // `name` null is taken as "".
    TransientAttribute(const char* name, unsigned id, boost::intrusive_ptr<data::DataSpecification> valueSpecification);
    ~TransientAttribute() override;

    // Reports DataError::InvalidArgument: a class's attribute is not a value
    // that can be overwritten.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    const char* name() const override { return name_.c_str(); }
    unsigned declaringClassId() const override { return declaringClassId_; }
    unsigned id() const override { return id_; }

    void setDeclaringClassId(unsigned classId) { declaringClassId_ = classId; }

    const boost::intrusive_ptr<data::DataSpecification>& valueSpecification() const { return valueSpecification_; }

private:
    std::string name_;
    unsigned declaringClassId_;
    unsigned id_;
    boost::intrusive_ptr<data::DataSpecification> valueSpecification_;
};

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
