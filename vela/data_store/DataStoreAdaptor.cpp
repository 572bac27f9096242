/*
 * Supplies the defaults a store inherits and the static ways to reach a store. Optional queries
 * answer null, false or the null identifier, while the change group steps report an error, so that
 * a caller cannot take ungrouped changes for grouped ones. The static lookups keep the transient
 * store apart from the registry, which finds the others by name and loads the plug-in when needed.
 */
#include "vela/data_store/DataStoreAdaptor.h"

#include <cstring>
#include <ostream>
#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/DataStoreRegistry.h"
#include "vela/data_store/transient/TransientDataStore.h"

namespace vela {
namespace data_store {

const char* const DataStoreAdaptor::TRANSIENT_BACKEND_NAME = "Transient";
const char* const DataStoreAdaptor::DEFAULT_PERSISTENT_DATA_STORE_NAME = "Persistent";

DataStoreAdaptor::DataStoreAdaptor() = default;

DataStoreAdaptor::~DataStoreAdaptor() = default;

data_adaptor::Sequence* DataStoreAdaptor::createScanSequence(unsigned int, const char*) const { return nullptr; }

data_adaptor::Object* DataStoreAdaptor::objectFor(const kaId&, bool) const { return nullptr; }

kaId DataStoreAdaptor::oidFor(const data_adaptor::Reference*) const { return kaId(); }

kaId DataStoreAdaptor::oidFor(const data_adaptor::Object*) const { return kaId(); }

data_adaptor::Reference* DataStoreAdaptor::referenceFor(const kaId&) const { return nullptr; }

data_adaptor::Object* DataStoreAdaptor::rootObject(data_adaptor::Adaptor*) const { return nullptr; }

void DataStoreAdaptor::release(data_adaptor::Adaptor* adaptor) const { delete adaptor; }

bool DataStoreAdaptor::isReadOnly() const { return false; }

bool DataStoreAdaptor::isTransient() const { return false; }

bool DataStoreAdaptor::supportsChangeGroups() const { return false; }

namespace {

[[noreturn]] void reportNoGroups(const DataStoreAdaptor& store) {
    // A null name becomes empty text, because building a std::string from a null pointer is
    // undefined.
    const std::string detail = std::string("the data store \"") + (store.name() ? store.name() : "") +
                               "\" does not group changes";
    data::report(data::DataError::InvalidArgument, detail.c_str(), "store");
}

}  // namespace

void DataStoreAdaptor::beginChangeGroup() const { reportNoGroups(*this); }

void DataStoreAdaptor::commitChangeGroup() const { reportNoGroups(*this); }

void DataStoreAdaptor::rollbackChangeGroup() const { reportNoGroups(*this); }

bool DataStoreAdaptor::supportsProperties() const { return false; }

void DataStoreAdaptor::identifierToString(const data_adaptor::Object* object, std::ostream& out) const {
    out << static_cast<const void*>(object);
}

void DataStoreAdaptor::identifierToString(const data_adaptor::Reference* reference, std::ostream& out) const {
    const DataStoreAdaptor* issuer = reference ? reference->originatingDataStoreAdaptor() : nullptr;
    // The issuing store's own default would ask itself again, without end.
    if (issuer != nullptr && issuer != this) {
        // The call is virtual: an issuer that keeps this default enters here again with itself as
        // this, skips the forwarding and falls through to its own oidFor().
        issuer->identifierToString(reference, out);
        return;
    }
    // A reference to an object with an identifier is written as that
    // identifier, the text its object is written with; an address would
    // name nothing once the process ends.
    const kaId id = reference ? oidFor(reference) : kaId();
    if (!id.isNull())
        out << id.toString();
    else
        out << static_cast<const void*>(reference);
}

void DataStoreAdaptor::addSupportedAttributeType(boost::intrusive_ptr<data::DataSpecification>) {}

void DataStoreAdaptor::addSupportedIdentifier(boost::intrusive_ptr<data::DataSpecification>) {}

void DataStoreAdaptor::registerDataStore(DataStoreAdaptor* store) { DataStoreRegistry::instance().registerStore(store); }

const DataStoreAdaptor* DataStoreAdaptor::dataStoreAdaptor(const char* name) {
    // Null is tested first, since the other two tests read the characters. The comparison is
    // case-sensitive: "Transient" is answered here without the registry's lock, but "transient"
    // goes on to lookup() and can load the plug-in.
    if (name == nullptr || *name == '\0' || std::strcmp(name, TRANSIENT_BACKEND_NAME) == 0)
        return transientDataStore();
    return DataStoreRegistry::instance().lookup(name);
}

const DataStoreAdaptor* DataStoreAdaptor::transientDataStore() { return &transient::TransientDataStore::instance(); }

const DataStoreAdaptor* DataStoreAdaptor::defaultPersistentDataStore() {
    // Once a store is registered as "Persistent", this atomic read answers without the lock.
    // Before that, the lookup below loads the plug-in, whose start-up registration fills both the
    // map and this pointer; if it loads but nothing is registered under that name, the result is
    // null.
    if (const DataStoreAdaptor* store = DataStoreRegistry::instance().defaultPersistentStore()) return store;
    return dataStoreAdaptor(DEFAULT_PERSISTENT_DATA_STORE_NAME);
}

}  // namespace data_store
}  // namespace vela
