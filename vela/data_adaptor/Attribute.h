// The adaptor interface of attributes.
//
// An attribute is a named, typed member of a class: it has a name, an id, the
// id of the class that declared it and a data specification for its value.
// Schema providers derive their attributes from data_adaptor::Attribute;
// clients reach them through vela::data::Attribute handles.
//
// The offset and the two element sizes describe where the value lies in a
// persistent object; only the provider that sets them reads them. The
// adaptor does not own its value specification: the subclass that hands it
// in keeps it alive.
#pragma once

#include "vela/data_adaptor/Adaptor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {

class VELA_API Attribute : public Adaptor {
public:
    ~Attribute() override;

    // "vela::data_adaptor::Attribute".
    const char* typeName() const override;

    // 0 for this very adaptor. Otherwise an adaptor of a greater logical type
    // than Attribute orders after this one (-1), a smaller one before it (1);
    // then the smaller offset orders first, then the names, byte by byte as
    // unsigned.
    int compare(const Adaptor& other) const override;

    virtual const char* name() const = 0;
    virtual unsigned declaringClassId() const = 0;
    virtual unsigned id() const = 0;
    // Brings the attribute up to its provider's latest definition; the
    // default has nothing to do and answers true.
    virtual bool ensureLatest();
    // Whether the attribute is its provider's latest definition; true by
    // default.
    virtual bool isLatest() const;
    // Whether `other` stands for the same attribute; by default only this
    // very adaptor does.
    virtual bool sameAttributeAs(const Attribute& other) const;
    // This very adaptor, or equal offsets, equal names and equal value types.
    virtual bool equals(const Attribute& other) const;

    unsigned offset() const { return offset_; }
    unsigned fixedArrayElementSize() const { return fixedArrayElementSize_; }
    unsigned variableArrayElementSize() const { return variableArrayElementSize_; }
    // The specification of the attribute's value; not counted here.
    data::DataSpecification* attributeValueSpecification() const { return valueSpecification_; }

protected:
    // The adaptor's own specification is the standard Attribute
    // specification; it belongs to no data store.
    explicit Attribute(data::DataSpecification* valueSpecification);

    void setAttributeSpecification(data::DataSpecification* valueSpecification) {
        valueSpecification_ = valueSpecification;
    }
    void setAccessInfo(unsigned offset, unsigned fixedArrayElementSize, unsigned variableArrayElementSize);

private:
    data::DataSpecification* valueSpecification_;
    unsigned offset_;
    unsigned fixedArrayElementSize_;
    unsigned variableArrayElementSize_;
};

}  // namespace data_adaptor
}  // namespace vela
