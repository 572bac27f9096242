#include "vela/data_adaptor/Adaptor.h"

#include "vela/data/Variable.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace data_adaptor {

Adaptor::Adaptor(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : ReferenceCounted(false), specification_(specification), dataStore_(dataStore) {}

Adaptor::~Adaptor() = default;

data::DataSpecification* Adaptor::specification(bool) const {
    if (specification_ == nullptr) {
        // Opening loads what a lazily filled adaptor knows; the value the
        // caller sees does not change, so this stays a const operation.
        const_cast<Adaptor*>(this)->openObject(nullptr, 0, false);
    }
    return specification_;
}

bool Adaptor::openForSequencing(int&) { return false; }

Attribute* Adaptor::attribute() const { return nullptr; }

void* Adaptor::openObject(const Attribute*, unsigned int, bool) { return nullptr; }

void Adaptor::closeObject(const Attribute*, unsigned int) {}

void* Adaptor::data(const data::Variable& variable, bool forUpdate) { return variable.data(forUpdate); }

void Adaptor::finalRelease() {
    if (dataStore_ != nullptr)
        dataStore_->release(this);
    else
        delete this;
}

}  // namespace data_adaptor
}  // namespace vela
