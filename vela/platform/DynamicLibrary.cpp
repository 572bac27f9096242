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

// The folder that holds this library, with a trailing '/', or "" when the
// system cannot tell.
std::string ownFolder() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&loadLibrary), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool tryLoad(const std::string& name, std::string& reason) {
    // The library's own folder is tried first by full path: the run path of
    // libkaData125.so says the same, but a dlopen that is intercepted (as
    // sanitizers do) searches the run path of the interceptor instead.
    const std::string folder = ownFolder();
    if (!folder.empty() && dlopen((folder + name).c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr) return true;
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
