#include "PersistentDataStore.h"

#include <ostream>
#include <string>

#include "vela/data/DataError.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace persistent_data_store {

namespace {

// Objects and references of this store are made by the adaptors that hold
// them; until they are part of the plug-in, making one says so.
[[noreturn]] void reportUnavailable(const char* operation, const char* what) {
    data::report(data::DataError::InvalidArgument, operation, what);
}

}  // namespace

PersistentDataStore::PersistentDataStore() = default;

PersistentDataStore::~PersistentDataStore() = default;

const char* PersistentDataStore::name() const { return DEFAULT_PERSISTENT_DATA_STORE_NAME; }

data_adaptor::Object* PersistentDataStore::createObject(data::Class objectClass,
                                                        const placement::Conditions*) const {
    // Resolves a lazily found class; an empty one reports NullAdaptor "Class".
    if (objectClass.classNumber() == 0) {
        const char* className = objectClass.name();
        const std::string detail = std::string("class \"") + (className ? className : "") + "\" is not activated";
        data::report(data::DataError::InvalidArgument, "createObject", detail.c_str());
    }
    reportUnavailable("createObject", "persistent objects are not available yet");
}

data_adaptor::Reference* PersistentDataStore::createReference(data::Object object, bool) const {
    object.adaptor();
    reportUnavailable("createReference", "persistent references are not available yet");
}

data_adaptor::Sequence* PersistentDataStore::createScanSequence(unsigned int, const char* className) const {
    if (className == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "className");
    reportUnavailable("createScanSequence", "scan sequences are not available yet");
}

data_adaptor::Object* PersistentDataStore::objectFor(const kaId& id, bool) const { return objects_.find(id); }

data_adaptor::Object* PersistentDataStore::objectFor(const data_adaptor::Reference* reference,
                                                     bool mustExist) const {
    const kaId id = identifierOf(reference);
    data_adaptor::Object* object = objects_.find(id);
    if (object == nullptr && mustExist) data::report(data::DataError::InvalidId, static_cast<int>(id.value()));
    return object;
}

bool PersistentDataStore::isNull(const data_adaptor::Reference* reference) const { return !isValid(reference); }

bool PersistentDataStore::isValid(const data_adaptor::Reference* reference) const {
    return objects_.find(identifierOf(reference)) != nullptr;
}

kaId PersistentDataStore::oidFor(const data_adaptor::Reference* reference) const {
    const kaId id = identifierOf(reference);
    return objects_.find(id) != nullptr ? id : kaId();
}

kaId PersistentDataStore::oidFor(const data_adaptor::Object* object) const { return objects_.identifierOf(object); }

data_adaptor::Reference* PersistentDataStore::referenceFor(const kaId& id) const {
    if (objects_.find(id) == nullptr) return nullptr;
    reportUnavailable("referenceFor", "persistent references are not available yet");
}

void PersistentDataStore::release(data_adaptor::Adaptor* adaptor) const {
    if (const auto* object = dynamic_cast<const data_adaptor::Object*>(adaptor)) objects_.remove(object);
    DataStoreAdaptor::release(adaptor);
}

void PersistentDataStore::identifierToString(const data_adaptor::Object* object, std::ostream& out) const {
    const kaId id = objects_.identifierOf(object);
    if (id.isNull())
        DataStoreAdaptor::identifierToString(object, out);
    else
        out << id.toString();
}

kaId PersistentDataStore::identifierOf(const data_adaptor::Reference* reference) const {
    if (reference == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "reference");
    // Only this store's references carry this store's identifiers.
    if (reference->dataStoreAdaptor() != this) return kaId();
    data::Variable identifier;
    reference->identifier(identifier);
    return kaId::fromValue(data::details::ValueAccess::get<unsigned long long>(identifier));
}

}  // namespace persistent_data_store
}  // namespace vela
