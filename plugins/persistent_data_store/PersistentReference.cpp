/*
 * Keeps the value of a reference attribute as a store number plus a target kaId, and resolves it
 * through a data store only when asked. Look-ups go to the store that issued the reference if one
 * is set, otherwise to the reference's own store. The setters share one course: remember the old
 * number and target, put in the new ones, drop the issuer and target life, then call saved(),
 * which has the owning object record the change. restore() fills in a value without that last
 * step.
 */
#include "PersistentReference.h"
#include "KnownCast.h"

#include "PersistentDataStore.h"
#include "PersistentObject.h"
#include "vela/data/DataError.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace persistent_data_store {

namespace {

// The number by which references name this store.
constexpr unsigned int PersistentStoreId = 1;

}  // namespace

PersistentReference::PersistentReference(data::DataSpecification* spec, const PersistentDataStore* store,
                                         data_adaptor::Object* owner, data_adaptor::Attribute* attribute)
    : Reference(spec, store), ownSpec_(spec), owner_(owner), attribute_(attribute), dataStoreId_(PersistentStoreId) {}

PersistentReference::~PersistentReference() = default;

// The cast relies on the constructor, which takes a PersistentDataStore and hands it to the base
// class as the adaptor.
const PersistentDataStore& PersistentReference::store() const {
    return *static_cast<const PersistentDataStore*>(dataStoreAdaptor());
}

const data_store::DataStoreAdaptor& PersistentReference::resolvingStore() const {
    const data_store::DataStoreAdaptor* issuer = originatingDataStoreAdaptor();
    return issuer != nullptr ? *issuer : store();
}

data_adaptor::Attribute* PersistentReference::attribute() const {
    return attribute_ ? attribute_.adaptor() : nullptr;
}

unsigned int PersistentReference::dataStoreId() const { return dataStoreId_; }

// A null target leaves `out` cleared rather than holding a number, so a caller can tell "refers to
// nothing" from an identifier.
void PersistentReference::identifier(data::Variable& out) const {
    if (target_.isNull()) {
        out.clear();
        return;
    }
    data::details::ValueAccess::set<unsigned long long>(out, target_.value());
}

data_adaptor::Object* PersistentReference::referencedObject() {
    data_adaptor::Object* target = resolvingStore().objectFor(this, false);
    if (target == nullptr) data::report(data::DataError::NullAdaptor, "Object");
    return target;
}

// Unlike referencedObject(), a target that cannot be found is answered with null here, not
// reported.
data_adaptor::Class* PersistentReference::referencedObjectClass() {
    data_adaptor::Object* target = resolvingStore().objectFor(this, false);
    return target != nullptr ? target->getClass(true) : nullptr;
}

bool PersistentReference::isValid() const { return resolvingStore().isValid(this); }

bool PersistentReference::isNull() const { return resolvingStore().isNull(this); }

// The target as a number of this store, or the null identifier when the reference names another
// store or was issued by another adaptor. With dataStoreId_ 2 and target 7 it answers null, so
// that 7 is not mistaken for this store's own object 7.
kaId PersistentReference::storedTarget() const {
    if (dataStoreId_ != PersistentStoreId) return kaId();
    const data_store::DataStoreAdaptor* issuer = originatingDataStoreAdaptor();
    if (issuer != nullptr && issuer != dataStoreAdaptor()) return kaId();
    return target_;
}

// Does not call saved(), so the owner is not told and nothing is written back.
void PersistentReference::restore(const kaId& target) {
    dataStoreId_ = PersistentStoreId;
    target_ = target;
    setOriginatingDataStoreAdaptor(nullptr);
    setTargetLife(0);
}

void PersistentReference::saved(unsigned int previousStoreId, const kaId& previousTarget) {
    // Without a PersistentObject as owner there is no row to keep in step, so the new value simply
    // stands.
    auto* owner = knownCast<PersistentObject>(owner_);
    if (owner == nullptr) return;
    try {
        // An object kept in memory only is gone when the process ends, and
        // its number may be another such object's in the next process: an
        // object of the file (or embedded in one) cannot refer to it.
        const PersistentObject* root = owner;
        // Climbs to the outermost object, since its table decides whether the value ends up in the
        // file. For a reference in B, embedded in A, embedded in R, the walk goes B, A, R and
        // tests R's table.
        while (root->isEmbedded() && root->owner() != nullptr) {
            const auto* up = dynamic_cast<const PersistentObject*>(root->owner());
            if (up == nullptr) break;
            root = up;
        }
        // Comes before referenceChanged(), so a refused target never reaches the owner.
        if (root->table() != nullptr && storedTarget().value() >= PersistentDataStore::FirstMemoryNumber)
            data::report(data::DataError::InvalidArgument, "setValue",
                         "an object of the store file cannot refer to an object kept in memory only");
        owner->referenceChanged(this);
    } catch (...) {
        // The caller still gets the error, with the store number and target as they were before
        // the call.
        dataStoreId_ = previousStoreId;
        target_ = previousTarget;
        throw;
    }
}

void PersistentReference::clearValue() {
    const unsigned int previousStoreId = dataStoreId_;
    const kaId previousTarget = target_;
    dataStoreId_ = PersistentStoreId;
    target_ = kaId();
    setOriginatingDataStoreAdaptor(nullptr);
    setTargetLife(0);
    saved(previousStoreId, previousTarget);
}

void PersistentReference::setValue(unsigned int dataStoreId, const data::Variable& identifier) {
    // Read before any member changes, so an identifier that cannot be read as a number leaves the
    // reference as it was.
    const unsigned long long number = data::details::ValueAccess::get<unsigned long long>(identifier);
    const unsigned int previousStoreId = dataStoreId_;
    const kaId previousTarget = target_;
    dataStoreId_ = dataStoreId;
    target_ = kaId::fromValue(number);
    setOriginatingDataStoreAdaptor(nullptr);
    setTargetLife(0);
    saved(previousStoreId, previousTarget);
}

void PersistentReference::setValue(const data_adaptor::Object* object) {
    if (object == nullptr) {
        clearValue();
        return;
    }
    // Looked up before any member changes; the reference keeps the object's identifier, not the
    // pointer.
    const kaId id = store().oidFor(object);
    if (id.isNull())
        data::report(data::DataError::InvalidArgument, "setValue", "the persistent store does not hold the object");
    const unsigned int previousStoreId = dataStoreId_;
    const kaId previousTarget = target_;
    dataStoreId_ = PersistentStoreId;
    target_ = id;
    setOriginatingDataStoreAdaptor(nullptr);
    setTargetLife(0);
    saved(previousStoreId, previousTarget);
}

}  // namespace persistent_data_store
}  // namespace vela
