/*
 * Steps through a provider's map of classes or properties with a live iterator and wraps the
 * current entry's adaptor in a Variable. Both sequences start before the first entry, so next must
 * be called once before current has anything to give; current then reads the same iterator without
 * moving it. The map is shared with the provider, not copied: erasing the entry under the iterator
 * would leave it dangling.
 */
#include "vela/schema_provider/transient/SchemaSequences.h"

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Property.h"

namespace vela {
namespace schema_provider {
namespace transient {

namespace {

// The specifications of the two sequences (a Sequence of Class, a Sequence
// of Property). Built on first use and kept for the life of the process, since
// the Variables the sequences hand out point at their element specifications
// without counting them.
data::DataSpecification* sequenceOf(data::DataSpecification* element) {
    return data::DataSpecificationBuilder<131072>()
        .setElementSpecification(element)
        .build(data::DataSpecificationLevel::Access, false)
        .detach();
}

data::DataSpecification* classSequenceSpecification() {
    // The builder's detach gives up a counted reference, and false makes this pointer adopt it
    // without counting again; true would leave one reference too many.
    static const boost::intrusive_ptr<data::DataSpecification> specification(
        sequenceOf(data::SpecificationForBase<data::Class>::get()), false);
    return specification.get();
}

data::DataSpecification* propertySequenceSpecification() {
    static const boost::intrusive_ptr<data::DataSpecification> specification(
        sequenceOf(data::SpecificationForBase<data::Property>::get()), false);
    return specification.get();
}

// Binds `out` to `adaptor` as a data-bound value of `element`.
void bind(data::Variable& out, data::DataSpecification* element, data_adaptor::Adaptor* adaptor) {
    data::details::ValueAccess::setVariable(out, nullptr, element, adaptor);
}

}  // namespace

// The map is dereferenced here already, so null is not allowed.
ClassSequence::ClassSequence(const Map* classes)
    : data_adaptor::Sequence(classSequenceSpecification(), nullptr),
      classes_(classes),
      position_(classes->end()),
      started_(false),
      ended_(false) {}

ClassSequence::~ClassSequence() = default;

bool ClassSequence::next() {
    if (ended_) return false;
    // With the entries A (Activated), B (Deleted) and C (Activated), the first call stops at A,
    // the second steps to B and skips on to C, and the third reaches the end and returns false.
    if (!started_) {
        started_ = true;
        position_ = classes_->begin();
    } else if (position_ != classes_->end()) {
        ++position_;
    }
    while (position_ != classes_->end() && position_->second.status() != data::ClassStatus::Activated) ++position_;
    if (position_ == classes_->end()) ended_ = true;
    return !ended_;
}

void ClassSequence::current(data::Variable& out) const {
    if (!started_ || ended_ || position_ == classes_->end()) {
        out.clear();
        return;
    }
    bind(out, data::SpecificationForBase<data::Class>::get(), position_->second.adaptor());
}

// Only marks the start: the following next asks the map for begin() again, so entries added in
// between are seen.
void ClassSequence::reset() {
    started_ = false;
    ended_ = false;
    position_ = classes_->end();
}

PropertySequence::PropertySequence(const Map* properties)
    : data_adaptor::Sequence(propertySequenceSpecification(), nullptr),
      properties_(properties),
      position_(properties->end()),
      started_(false) {}

PropertySequence::~PropertySequence() = default;

bool PropertySequence::next() {
    // Stepping past end() is undefined, so an exhausted sequence stays where it is and keeps
    // returning false. Properties that share a name are separate entries of the multimap and are
    // visited one by one.
    if (!started_) {
        started_ = true;
        position_ = properties_->begin();
    } else if (position_ != properties_->end()) {
        ++position_;
    }
    return position_ != properties_->end();
}

void PropertySequence::current(data::Variable& out) const {
    // Tested before the iterator is used, because end() must not be dereferenced.
    if (!started_ || position_ == properties_->end()) {
        out.clear();
        return;
    }
    bind(out, data::SpecificationForBase<data::Property>::get(), position_->second.adaptor());
}

void PropertySequence::reset() {
    started_ = false;
    position_ = properties_->end();
}

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
