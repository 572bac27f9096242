/*
 * Forwards each query on an attribute handle to the counted adaptor held by the Accessor base. The
 * queries go through adaptor(), which checks for an empty handle at each call, so nothing is
 * cached here between calls.
 */
#include "vela/schema_provider/Attribute.h"

#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Attribute.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Attribute";
}

Attribute::Attribute() = default;
Attribute::Attribute(data_adaptor::Attribute* adaptor) : Accessor(adaptor) {}
Attribute::Attribute(const Attribute& other) = default;
// `other` is an lvalue here, so the base is copied: the source keeps its adaptor and stays usable
// after the move.
Attribute::Attribute(Attribute&& other) : Accessor(other) {}
Attribute& Attribute::operator=(const Attribute& other) = default;
Attribute& Attribute::operator=(Attribute&& other) { return *this = static_cast<const Attribute&>(other); }
Attribute::~Attribute() = default;

data_adaptor::Attribute* Attribute::adaptor() const {
    // The downcast relies on the constructors, which accept only a data_adaptor::Attribute or
    // another handle of this type.
    return static_cast<data_adaptor::Attribute*>(requireAdaptor(kHandleName));
}

const char* Attribute::name() const { return adaptor()->name(); }

unsigned Attribute::declaringClassId() const { return adaptor()->declaringClassId(); }

unsigned Attribute::id() const { return adaptor()->id(); }

bool Attribute::ensureLatest() { return adaptor()->ensureLatest(); }

bool Attribute::isLatest() const { return adaptor()->isLatest(); }

bool Attribute::sameAttributeAs(const Attribute& other) const {
    // Fetched first, so when both handles are empty this one is reported.
    data_adaptor::Attribute* mine = adaptor();
    return mine->sameAttributeAs(*other.adaptor());
}

unsigned Attribute::offset() const { return adaptor()->offset(); }

unsigned Attribute::fixedArrayElementSize() const { return adaptor()->fixedArrayElementSize(); }

unsigned Attribute::variableArrayElementSize() const { return adaptor()->variableArrayElementSize(); }

DataSpecification* Attribute::attributeValueSpecification() const { return adaptor()->attributeValueSpecification(); }

// Makes no check for an adaptor, so an empty handle reaches the visitor too.
void Attribute::accept(DataVisitor& visitor) { visitor.visit(*this); }

}  // namespace data
}  // namespace vela
