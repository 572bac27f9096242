#include "PersistentSchemaProvider.h"

#include "vela/data_store/DataStoreAdaptor.h"

namespace schema_model_provider {

PersistentSchemaProvider::PersistentSchemaProvider() : TransientSchemaProvider(SCHEMA_NUMBER << 28) {}

PersistentSchemaProvider::~PersistentSchemaProvider() = default;

const char* PersistentSchemaProvider::name() const { return DEFAULT_PERSISTENT_PROVIDER_NAME; }

unsigned PersistentSchemaProvider::schemaNumber() const { return SCHEMA_NUMBER; }

const vela::data_store::DataStoreAdaptor* PersistentSchemaProvider::dataStore() const {
    return vela::data_store::DataStoreAdaptor::defaultPersistentDataStore();
}

}  // namespace schema_model_provider
