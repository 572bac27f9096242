#include "vela/platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <cstring>

namespace vela {
namespace platform {

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

bool tryLoad(const std::string& name, std::string& reason) {
    // dlopen searches the run path of the object that calls it, which is
    // this library.
    if (dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr) return true;
    const char* message = dlerror();
    if (!reason.empty()) reason += "; ";
    reason += message ? message : name + ": cannot be loaded";
    return false;
}

}  // namespace

std::string sharedObjectName(const char* fileName) {
    std::string stem = fileName ? fileName : "";
    if (endsWith(stem, ".dll") || endsWith(stem, ".DLL")) stem.resize(stem.size() - 4);
    if (!endsWith(stem, ".so")) stem += ".so";
    if (stem.compare(0, 3, "lib") != 0) stem = "lib" + stem;
    return stem;
}

bool loadLibrary(const char* fileName, std::string* diagnostic) {
    std::string reason;
    bool loaded = false;
    if (fileName == nullptr || *fileName == '\0') {
        reason = "no library name given";
    } else if (std::strchr(fileName, '/') != nullptr) {
        reason = std::string(fileName) + ": a plug-in is named without a path";
    } else {
        loaded = tryLoad(sharedObjectName(fileName), reason) || tryLoad(fileName, reason);
    }
    if (!loaded && diagnostic) *diagnostic = reason;
    return loaded;
}

}  // namespace platform
}  // namespace vela
