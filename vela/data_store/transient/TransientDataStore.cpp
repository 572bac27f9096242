#include "vela/data_store/transient/TransientDataStore.h"

#include <cstdint>
#include <new>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/Unavailable.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The number a transient reference holds: the address of its target, 0 for
// none. An identifier that is not an integer reports
// DataError::IncompatibleValue against the unsigned 64-bit specification.
unsigned long long identifierNumber(const data_adaptor::Reference* reference) {
    if (reference == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "reference");
    data::Variable identifier;
    reference->identifier(identifier);
    return data::details::ValueAccess::get<unsigned long long>(identifier);
}

}  // namespace

const TransientDataStore& TransientDataStore::instance() {
    // Built on first use, so that start-up code of any unit may make
    // transient values whatever the order of static constructors; and never
    // destroyed, so that adaptors released by static destructors at exit
    // still find their store.
    alignas(TransientDataStore) static unsigned char storage[sizeof(TransientDataStore)];
    static const TransientDataStore* const store = new (storage) TransientDataStore();
    return *store;
}

TransientDataStore::TransientDataStore() = default;

const char* TransientDataStore::name() const { return TRANSIENT_BACKEND_NAME; }

data_adaptor::Object* TransientDataStore::createObject(data::Class objectClass,
                                                       const placement::Conditions*) const {
    // Resolves the class; an empty one reports DataError::NullAdaptor "Class".
    objectClass.objectSpecification();
    reportUnavailable("createObject", "transient objects");
}

data_adaptor::Reference* TransientDataStore::createReference(data::Object object, bool) const {
    object.adaptor();
    reportUnavailable("createReference", "transient references");
}

data_adaptor::Object* TransientDataStore::objectFor(const data_adaptor::Reference* reference, bool mustExist) const {
    const unsigned long long number = identifierNumber(reference);
    if (mustExist && number == 0) data::report(data::DataError::InvalidId, 0);
    return reinterpret_cast<data_adaptor::Object*>(static_cast<std::uintptr_t>(number));
}

bool TransientDataStore::isNull(const data_adaptor::Reference* reference) const { return !isValid(reference); }

bool TransientDataStore::isValid(const data_adaptor::Reference* reference) const {
    return identifierNumber(reference) != 0;
}

bool TransientDataStore::isReadOnly() const { return false; }

bool TransientDataStore::isTransient() const { return true; }

bool TransientDataStore::supportsProperties() const { return false; }

data_adaptor::Adaptor* TransientDataStore::createAdaptor(data::DataSpecification* spec) const {
    using data::LogicalType;
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    const unsigned int type = spec->logicalType();
    // Basic values are raw bytes in their holder, not adaptors.
    if (type != 0 && (type & LogicalType::Basic) == type) return nullptr;
    switch (type) {
        case LogicalType::Map: reportUnavailable("createAdaptor", "transient maps");
        case LogicalType::Edge: reportUnavailable("createAdaptor", "transient edges");
        case LogicalType::Walk: reportUnavailable("createAdaptor", "transient walks");
        case LogicalType::Set: reportUnavailable("createAdaptor", "transient sets");
        case LogicalType::String: reportUnavailable("createAdaptor", "transient strings");
        case LogicalType::Reference: reportUnavailable("createAdaptor", "transient references");
        case LogicalType::Object: reportUnavailable("createAdaptor", "transient objects");
        case LogicalType::List: reportUnavailable("createAdaptor", "transient lists");
        default: return nullptr;
    }
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
