// Registers the providers of this plug-in while the data layer loads it.
//
// The data layer loads the plug-in on the first lookup that needs the
// registered providers and holds its registry lock meanwhile; the
// registration below runs on that thread, from this library's start-up code.
// Nothing may leave start-up code as an exception (it would cross the system
// loader), so a refused registration is written to the standard error stream
// and the provider is dropped: lookups then answer whatever provider holds
// the name.
#include <exception>
#include <iostream>
#include <memory>

#include "PersistentSchemaProvider.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace schema_model_provider {
namespace {

struct Registration {
    Registration() {
        try {
            auto provider = std::make_unique<PersistentSchemaProvider>();
            vela::schema_provider::SchemaProvider::registerProvider(provider.get());
            provider.release();  // the registry owns it now
        } catch (const std::exception& failure) {
            std::cerr << "kaSchemaModelProvider125: the persistent schema provider was not registered: "
                      << failure.what() << '\n';
        }
    }
};

const Registration registration;

}  // namespace
}  // namespace schema_model_provider
