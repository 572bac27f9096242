// How the edge provider plug-in is loaded.
//
// The library loads "kaEdgeProvider125.dll" with the platform loader
// (vela::platform::loadLibrary) on first use, until one load succeeds. A
// test that must see what happens when the plug-in cannot be loaded, or
// loads without making its manager, or that counts the loads, puts its own
// loader in place; no production code calls setEdgeProviderLoader.
#pragma once

#include <string>

#include "vela/platform/Export.h"

namespace vela {
namespace edge_provider {

// The fixed file name of the plug-in.
VELA_API extern const char* const EDGE_PROVIDER_FILE_NAME;

// Loads the named library: true when it is loaded; on failure false, with the
// reason in `diagnostic` when that is not null.
using LibraryLoader = bool (*)(const char* fileName, std::string* diagnostic);

// Makes the library load the plug-in with `loader` from now on (null
// restores the platform loader) and answers the loader used so far. Once a
// load has succeeded, nothing more is loaded.
VELA_API LibraryLoader setEdgeProviderLoader(LibraryLoader loader);

}  // namespace edge_provider
}  // namespace vela
