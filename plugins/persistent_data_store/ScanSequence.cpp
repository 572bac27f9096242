#include "ScanSequence.h"

#include <boost/intrusive_ptr.hpp>

#include "PersistentDataStore.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Object.h"

namespace vela {
namespace persistent_data_store {

namespace {

// A Sequence of Object, shared by every scan for the life of the plug-in,
// which is never unloaded.
data::DataSpecification* scanSpecification() {
    static const boost::intrusive_ptr<data::DataSpecification> specification =
        data::DataSpecificationBuilder<131072>()
            .setElementSpecification(data::SpecificationForBase<data::Object>::get())
            .build(data::DataSpecificationLevel::Access, false);
    return specification.get();
}

constexpr int BatchSize = 256;

}  // namespace

ScanSequence::ScanSequence(const PersistentDataStore* store, const char* className)
    : Sequence(scanSpecification(), store),
      className_(className),
      position_(-1),
      onElement_(false),
      phase_(0),
      memoryLimit_(store->objects().lastAdded()),
      limitsTaken_(false) {}

ScanSequence::~ScanSequence() = default;

const PersistentDataStore& ScanSequence::store() const {
    return *static_cast<const PersistentDataStore*>(dataStoreAdaptor());
}

bool ScanSequence::refill() {
    objects_.clear();
    batch_.clear();
    failures_.clear();
    position_ = -1;
    if (phase_ == 0) {
        // Read on first need, so that making a scan opens no file.
        if (!limitsTaken_) {
            storedLimit_ = store().lastStoredIdentifier();
            limitsTaken_ = true;
        }
        objects_ = store().storedIdentifiers(className_, lastStored_, storedLimit_, BatchSize, classNumbers_);
        if (!objects_.empty()) {
            try {
                batch_ = store().findAll(objects_, classNumbers_, failures_);
            } catch (...) {
                // Not read: the next call reads this batch again.
                objects_.clear();
                throw;
            }
            lastStored_ = objects_.back();
            return true;
        }
        phase_ = 1;
        objects_ = store().objects().identifiersOfClass(
            className_, kaId::fromValue(PersistentDataStore::FirstMemoryNumber));
        while (!objects_.empty() && memoryLimit_ < objects_.back()) objects_.pop_back();
        return !objects_.empty();
    }
    phase_ = 2;
    return false;
}

bool ScanSequence::next() {
    for (;;) {
        while (position_ + 1 < static_cast<int>(objects_.size())) {
            ++position_;
            const kaId id = objects_[static_cast<std::size_t>(position_)];
            // An object of the file is read with its batch and held while it
            // is the current one; one in memory only is looked up again by
            // current(), as it may go meanwhile.
            held_.reset();
            if (phase_ == 0) {
                const auto at = static_cast<std::size_t>(position_);
                if (failures_[at] != nullptr) std::rethrow_exception(failures_[at]);
                held_ = std::move(batch_[at]);
            }
            if (phase_ == 0 ? held_ != nullptr && !held_->isDeleted() : store().exists(id)) {
                onElement_ = true;
                return true;
            }
        }
        if (phase_ == 2 || !refill()) break;
    }
    held_.reset();
    onElement_ = false;
    return false;
}

void ScanSequence::current(data::Variable& out) const {
    // Held until `out` holds it: another thread may drop its last handle.
    boost::intrusive_ptr<data_adaptor::Object> object;
    if (onElement_) object = held_ != nullptr ? held_ : store().find(objects_[static_cast<std::size_t>(position_)]);
    if (object == nullptr || object->isDeleted()) {
        out.clear();
        return;
    }
    data::details::ValueAccess::setVariable(out, nullptr, object->specification(true), object.get());
}

void ScanSequence::reset() {
    held_.reset();
    batch_.clear();
    failures_.clear();
    objects_.clear();
    position_ = -1;
    onElement_ = false;
    phase_ = 0;
    lastStored_ = kaId();
    memoryLimit_ = store().objects().lastAdded();
    limitsTaken_ = false;
}

}  // namespace persistent_data_store
}  // namespace vela
