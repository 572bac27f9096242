// The handle of an attribute of a class.
//
// An Attribute handle holds one counted reference to a data_adaptor::Attribute,
// or none, and forwards to it. Attributes come from their class
// (Class::attribute, Class::lookupAttribute, Class::attributes). Every
// operation reports DataError::NullAdaptor with "Attribute" when the handle
// is empty.
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Attribute;
}

namespace data {

class DataSpecification;

class VELA_API Attribute : public Accessor {
public:
    Attribute();
    // Takes one reference on `adaptor` when it is not null.
    explicit Attribute(data_adaptor::Attribute* adaptor);
    Attribute(const Attribute& other);
    Attribute(Attribute&& other);
    Attribute& operator=(const Attribute& other);
    Attribute& operator=(Attribute&& other);
    ~Attribute() override;

    const char* name() const;
    // The class number of the class that declared the attribute (0 until
    // that class is activated).
    unsigned declaringClassId() const;
    unsigned id() const;
    bool ensureLatest();
    bool isLatest() const;
    // Whether both stand for the same attribute; an empty `other` reports
    // DataError::NullAdaptor with "Attribute" as well.
    bool sameAttributeAs(const Attribute& other) const;
    unsigned offset() const;
    unsigned fixedArrayElementSize() const;
    unsigned variableArrayElementSize() const;
    // The specification of the attribute's value.
    DataSpecification* attributeValueSpecification() const;

    data_adaptor::Attribute* adaptor() const;

    // Calls the visitor's visit(const Attribute&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
