#include "vela/data_adaptor/Adaptor.h"

#include <atomic>

#include "vela/data/Variable.h"
#include "vela/data_adaptor/LiveAdaptors.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace data_adaptor {

namespace {

// Relaxed: the count orders nothing, and is read once the threads are done.
std::atomic<long long>& liveCount() {
    static std::atomic<long long> count{0};
    return count;
}

}  // namespace

long long test_seam::liveAdaptors() { return liveCount().load(std::memory_order_relaxed); }

Adaptor::Adaptor(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : ReferenceCounted(false), specification_(specification), dataStore_(dataStore) {
    liveCount().fetch_add(1, std::memory_order_relaxed);
}

Adaptor::Adaptor(const Adaptor& other)
    : ReferenceCounted(other), specification_(other.specification_), dataStore_(other.dataStore_) {
    liveCount().fetch_add(1, std::memory_order_relaxed);
}

Adaptor::~Adaptor() { liveCount().fetch_sub(1, std::memory_order_relaxed); }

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
