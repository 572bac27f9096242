// Loading a plug-in library by its fixed file name.
//
// Plug-ins are named by their historical file names ("kaSchemaModelProvider125.dll").
// Here a shared library of that name is "libkaSchemaModelProvider125.so": the
// loader tries that form first and then the name as it stands, each first in
// the folder of libkaData125.so (where plug-ins are installed) and then
// through the system loader's own search (LD_LIBRARY_PATH, the run path, the
// system folders). A name that holds a path is refused: plug-ins are found only where
// the library and the system look for libraries. A loaded library stays loaded
// for the life of the process; loading it again does nothing.
#pragma once

#include <string>

#include "vela/platform/Export.h"

namespace vela {
namespace platform {

// Loads the library; answers true when it is loaded. On failure answers false
// and, when `diagnostic` is not null, puts the loader's reason there.
VELA_API bool loadLibrary(const char* fileName, std::string* diagnostic = nullptr);

// The file name that is tried first for `fileName`: "lib<stem>.so".
VELA_API std::string sharedObjectName(const char* fileName);

}  // namespace platform
}  // namespace vela
