// The default persistent schema provider of the stand-in schema model
// provider.
//
// It keeps the classes activated in it, and the properties it makes, in
// process memory, exactly as the transient provider does, but under its own
// name ("Persistent"), its own schema number (1, so its classes are numbered
// from 0x10000000 upwards) and for the objects of the persistent store: its
// dataStore() is the store registered as "Persistent" by the persistent data
// store plug-in, looked up when it is first asked for rather than at load, so
// that loading this plug-in never loads the other.
#pragma once

#include "vela/schema_provider/transient/TransientSchemaProvider.h"

namespace schema_model_provider {

class PersistentSchemaProvider : public vela::schema_provider::transient::TransientSchemaProvider {
public:
    static const unsigned SCHEMA_NUMBER = 1;

    PersistentSchemaProvider();
    ~PersistentSchemaProvider() override;

    // "Persistent".
    const char* name() const override;
    unsigned schemaNumber() const override;
    // The persistent store; reports what the store registry reports when the
    // persistent data store plug-in cannot be loaded, and answers null when
    // the plug-in loaded but registered no store.
    const vela::data_store::DataStoreAdaptor* dataStore() const override;
};

}  // namespace schema_model_provider
