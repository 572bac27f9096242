// How the provider registry loads the schema model provider plug-in.
//
// The registry loads "kaSchemaModelProvider125.dll" with the platform loader
// (vela::platform::loadLibrary), once per process. A test that must see what
// happens when the plug-in cannot be loaded, or count the loads, puts its own
// loader in place; no production code calls setSchemaModelProviderLoader.
#pragma once

#include <string>

#include "vela/platform/Export.h"

namespace vela {
namespace schema_provider {

// The fixed file name of the plug-in.
VELA_API extern const char* const SCHEMA_MODEL_PROVIDER_FILE_NAME;

// Loads the named library: true when it is loaded; on failure false, with the
// reason in `diagnostic` when that is not null.
using LibraryLoader = bool (*)(const char* fileName, std::string* diagnostic);

// Makes the registry load the plug-in with `loader` from now on (null
// restores the platform loader) and answers the loader used so far. Once the
// plug-in has loaded, the registry loads nothing more.
VELA_API LibraryLoader setSchemaModelProviderLoader(LibraryLoader loader);

}  // namespace schema_provider
}  // namespace vela
