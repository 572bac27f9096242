/*
 * Implements the reference counting that handles rest on: construction takes one count on the
 * adaptor, destruction gives one back, and assignment goes through replaceAdaptor, which exchanges
 * the two. Operations that need an adaptor fetch it with requireAdaptor, which reports an empty
 * handle, while compare gives empty handles a place in the order instead.
 */
#include "vela/data/accessors/Accessor.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data {

Accessor::Accessor() : adaptor_(nullptr) {}

Accessor::Accessor(data_adaptor::Adaptor* adaptor) : adaptor_(adaptor) {
    if (adaptor_) adaptor_->addRef();
}

Accessor::Accessor(const Accessor& other) : Accessor(other.adaptor_) {}

Accessor::Accessor(Accessor&& other) : Accessor(other.adaptor_) {}

Accessor& Accessor::operator=(const Accessor& other) {
    if (this != &other) replaceAdaptor(other.adaptor_);
    return *this;
}

Accessor& Accessor::operator=(Accessor&& other) { return *this = static_cast<const Accessor&>(other); }

Accessor::~Accessor() {
    if (adaptor_) adaptor_->removeRef(false);
}

void Accessor::replaceAdaptor(data_adaptor::Adaptor* adaptor) const {
    // Take the new reference first: the old and new adaptor may be one.
    if (adaptor) adaptor->addRef();
    // The member is switched before the old count is dropped, so anything that runs during that
    // release already finds the new adaptor in this handle.
    data_adaptor::Adaptor* old = adaptor_;
    adaptor_ = adaptor;
    if (old) old->removeRef(false);
}

data_adaptor::Adaptor* Accessor::requireAdaptor(const char* handleName) const {
    if (!adaptor_) report(DataError::NullAdaptor, handleName);
    return adaptor_;
}

DataSpecification* Accessor::specification() const { return requireAdaptor("")->specification(true); }

int Accessor::compare(const Accessor& other) const {
    if (adaptor_ == other.adaptor_) return 0;
    // Once equal pointers are ruled out, at most one side is null, so these two tests settle the
    // empty cases before either adaptor is dereferenced.
    if (!other.adaptor_) return 1;
    if (!adaptor_) return -1;
    const DataSpecification* mine = adaptor_->specification(true);
    const DataSpecification* theirs = other.adaptor_->specification(true);
    // A missing specification on either side skips the type order and leaves the decision to the
    // adaptors.
    if (mine && theirs) {
        const int myType = static_cast<int>(mine->logicalType());
        const int theirType = static_cast<int>(theirs->logicalType());
        if (myType != theirType) return myType < theirType ? -1 : 1;
    }
    return adaptor_->compare(*other.adaptor_);
}

void Accessor::setEqualTo(const Accessor& other) {
    data_adaptor::Adaptor* target = requireAdaptor("");
    // The write goes into the adaptor, not into this handle's pointer, so other handles that share
    // the adaptor see the new value.
    target->setEqualTo(*other.requireAdaptor(""));
}

void Accessor::accept(DataVisitor& visitor) { visitor.visit(adaptor_ != nullptr); }

}  // namespace data
}  // namespace vela
