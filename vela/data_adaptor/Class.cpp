#include "vela/data_adaptor/Class.h"

#include <mutex>
#include <shared_mutex>

#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data_adaptor/SchemaOrdering.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/schema_provider/AttributeSequence.h"
#include "vela/schema_provider/ObjectSpecificationCache.h"

namespace vela {
namespace data_adaptor {

Class::Class(const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(data::SpecificationForBase<data::Class>::get(), dataStore),
      ownObjectSpecification_(nullptr),
      sharedObjectSpecification_(nullptr),
      storeLayout_(nullptr) {}

Class::~Class() {
    if (util::ReferenceCounted* layout = storeLayout_.exchange(nullptr)) layout->removeRef(false);
    // Releasing the own specification releases its facet's handle on this
    // class, whose reference was given back when the specification was made
    // (see objectSpecification()); the count merely goes below zero here.
    if (ownObjectSpecification_ != nullptr) {
        data::DataSpecification* own = ownObjectSpecification_;
        ownObjectSpecification_ = nullptr;
        own->removeRef(false);
    }
}

const char* Class::typeName() const { return "vela::data_adaptor::Class"; }

int Class::compare(const Adaptor& other) const {
    // Adaptors of other kinds order by their logical type, as attributes and
    // properties order against classes, so that the order is the same seen
    // from either side.
    if (int byType = detail::compareLogicalTypeOf(other, data::LogicalType::Class)) return byType;
    const Class* otherClass = dynamic_cast<const Class*>(&other);
    if (otherClass == nullptr) return -1;
    return detail::compareNames(name(), otherClass->name());
}

bool Class::equals(const Class& other) const { return &other == this; }

Sequence* Class::attributes() const { return new AttributeSequence(const_cast<Class*>(this)); }

bool Class::installStoreLayout(util::ReferenceCounted* expected, util::ReferenceCounted* layout) const {
    layout->addRef();
    if (!storeLayout_.compare_exchange_strong(expected, layout, std::memory_order_acq_rel)) {
        layout->removeRef(false);
        return false;
    }
    if (expected != nullptr) expected->removeRef(false);
    return true;
}

data::DataSpecification* Class::objectSpecification() const {
    if (data::DataSpecification* shared = sharedObjectSpecification_.load(std::memory_order_acquire)) return shared;
    schema_provider::detail::ObjectSpecificationCache& cache = schema_provider::detail::ObjectSpecificationCache::instance();
    {
        std::shared_lock<boost::shared_mutex> lock(cache.mutex());
        if (ownObjectSpecification_ != nullptr) return ownObjectSpecification_;
    }

    // The cache is shared by every adaptor of one number, so only a class
    // that owns its number may use it: a real class (not a lazy stand-in,
    // which answers the number it is looking for, before any class has it)
    // that a provider has taken in (an Unactivated class has none yet).
    // Asked before any lock is taken, as they may call into the providers.
    Class& self = const_cast<Class&>(*this);
    if (isResolved() && status() != ClassStatus::Unactivated) {
        if (const unsigned number = classNumber()) {
            data::DataSpecification* cached = cache.find(number);
            if (cached == nullptr) cached = cache.insert(number, schema_provider::detail::buildObjectSpecification(self));
            sharedObjectSpecification_.store(cached, std::memory_order_release);
            return cached;
        }
    }

    // Any other class would share a cache entry with classes that are not
    // it, so it keeps a specification of its own. That
    // specification's facet holds a handle on this class, which would make
    // the two keep each other alive for ever; the class therefore gives that
    // one reference back at once and owns the specification instead. The
    // count of the class is then the count of everyone else, and finalRelease
    // takes the reference back if the specification is still held elsewhere
    // when everyone else has let the class go.
    boost::intrusive_ptr<data::DataSpecification> built = schema_provider::detail::buildObjectSpecification(self);
    std::lock_guard<boost::shared_mutex> lock(cache.mutex());
    if (ownObjectSpecification_ == nullptr) {
        ownObjectSpecification_ = built.detach();
        self.removeRef(true);
    }
    return ownObjectSpecification_;
}

void Class::finalRelease() {
    // Nobody holds the class, so nobody can give it an own specification
    // now: without one there is nothing to decide and no lock to take.
    if (ownObjectSpecification_ == nullptr) {
        dispose();
        return;
    }
    data::DataSpecification* own = nullptr;
    {
        std::lock_guard<boost::shared_mutex> lock(
            schema_provider::detail::ObjectSpecificationCache::instance().mutex());
        if (ownObjectSpecification_ != nullptr && ownObjectSpecification_->referenceCount() > 1) {
            // Someone still holds the class's own specification, whose facet
            // refers to this class: hand the facet its reference back, and
            // let the specification go; the class goes with it.
            addRef();
            own = ownObjectSpecification_;
            ownObjectSpecification_ = nullptr;
        }
    }
    if (own != nullptr)
        own->removeRef(false);
    else
        dispose();
}

void Class::dispose() {
    if (const data_store::DataStoreAdaptor* store = dataStoreAdaptor())
        store->release(this);
    else
        delete this;
}

}  // namespace data_adaptor
}  // namespace vela
