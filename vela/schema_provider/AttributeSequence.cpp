#include "vela/schema_provider/AttributeSequence.h"

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data_adaptor {

namespace {

// The specification of every attribute sequence: a Sequence of Attribute.
// Built on first use and kept for the life of the process, since the
// Variables that sequences hand out point at it without counting it.
data::DataSpecification* attributeSequenceSpecification() {
    static const boost::intrusive_ptr<data::DataSpecification> specification =
        data::DataSpecificationBuilder<131072>()
            .setElementSpecification(data::SpecificationForBase<data::Attribute>::get())
            .build(data::DataSpecificationLevel::Access, false);
    return specification.get();
}

}  // namespace

AttributeSequence::AttributeSequence(Class* theClass)
    : Sequence(attributeSequenceSpecification(), nullptr),
      class_(theClass),
      position_(-1),
      count_(static_cast<int>(theClass->numberOfAttributes())),
      onElement_(false) {}

AttributeSequence::~AttributeSequence() = default;

bool AttributeSequence::next() {
    onElement_ = position_ + 1 < count_;
    if (onElement_) ++position_;
    return onElement_;
}

void AttributeSequence::current(data::Variable& out) const {
    Attribute* attribute = nullptr;
    if (onElement_ && position_ >= 0 && position_ < count_)
        attribute = class_.adaptor()->attribute(static_cast<unsigned>(position_));
    if (attribute == nullptr) {
        out.clear();
        return;
    }
    data::details::ValueAccess::setVariable(out, nullptr, data::SpecificationForBase<data::Attribute>::get(),
                                            attribute);
}

void AttributeSequence::reset() {
    position_ = -1;
    onElement_ = false;
}

}  // namespace data_adaptor
}  // namespace vela
