// A test seam for the loading of the persistent store's plug-in.
//
// The registry loads "kaPersistentDataStore125.dll" (here
// libkaPersistentDataStore125.so, found next to libkaData125.so) once, the
// first time a store other than the transient one is asked for. Tests of
// that load need to make it fail, watch it happen and make it happen again;
// these functions let them. Applications have no use for them: the file
// name is fixed, and nothing here is needed to use the stores.
#pragma once

#include <string>

#include "vela/platform/Export.h"

namespace vela {
namespace data_store {
namespace test_seam {

// Loads `fileName` in place of the standard plug-in from the next load on; a
// null or empty name restores the standard one. The failure report names
// the file that was asked for.
VELA_API void setPersistentLibraryFileName(const char* fileName);

// The file name the next load asks for.
VELA_API std::string persistentLibraryFileName();

// Whether a load has succeeded (and not been forgotten since).
VELA_API bool isPersistentLibraryLoaded();

// How many times the registry has asked the platform loader for the plug-in.
VELA_API int persistentLibraryLoadAttempts();

// Makes the next lookup load again. A library that is already loaded stays
// loaded, so its start-up code does not run a second time.
VELA_API void forgetPersistentLibraryLoad();

}  // namespace test_seam
}  // namespace data_store
}  // namespace vela
