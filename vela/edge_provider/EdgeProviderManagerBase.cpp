#include "vela/edge_provider/EdgeProviderManagerBase.h"

#include <atomic>
#include <mutex>
#include <string>

#include "vela/data/DataError.h"
#include "vela/edge_provider/EdgeProviderLoader.h"
#include "vela/edge_provider/EdgeProviders.h"
#include "vela/platform/DynamicLibrary.h"

namespace vela {
namespace edge_provider {

const char* const EDGE_PROVIDER_FILE_NAME = "kaEdgeProvider125.dll";

namespace {

bool loadWithPlatform(const char* fileName, std::string* diagnostic) {
    return platform::loadLibrary(fileName, diagnostic);
}

// The manager the plug-in made and the state of its load.
//
// The lock is re-entrant, and `loading` tells that a load is under way on
// the thread that holds it: the plug-in's start-up code runs on that thread,
// and whatever it calls here (a provider it registers at once) must neither
// wait for the lock it already holds nor load the plug-in again.
struct PluginState {
    std::recursive_mutex mutex;
    std::atomic<bool> loaded{false};
    bool loading = false;
    LibraryLoader loader = &loadWithPlatform;
    std::atomic<EdgeProviderManagerBase*> manager{nullptr};
};

PluginState& state() {
    // Built on first use (the plug-in sets its manager from its own start-up
    // code) and never destroyed, as the plug-in is never unloaded.
    static PluginState* const theState = new PluginState;
    return *theState;
}

using PluginLock = std::lock_guard<std::recursive_mutex>;

void loadPluginIfNeeded() {
    PluginState& plugin = state();
    if (plugin.loaded.load(std::memory_order_acquire)) return;
    PluginLock lock(plugin.mutex);
    if (plugin.loaded.load(std::memory_order_relaxed) || plugin.loading) return;
    // Reset on every way out, a loader that throws included: a `loading`
    // left set would stop every later call from trying again.
    struct Loading {
        bool& flag;
        explicit Loading(bool& loading) : flag(loading) { flag = true; }
        ~Loading() { flag = false; }
    };
    bool loaded = false;
    {
        const Loading underWay(plugin.loading);
        loaded = plugin.loader(EDGE_PROVIDER_FILE_NAME, nullptr);
    }
    // A failure leaves `loaded` false, so the next call tries again; the
    // report releases the lock on its way out.
    if (!loaded) data::report(data::DataError::UnableToLoadEdgeProvider, EDGE_PROVIDER_FILE_NAME);
    plugin.loaded.store(true, std::memory_order_release);
}

}  // namespace

EdgeProviderManagerBase::EdgeProviderManagerBase() = default;

EdgeProviderManagerBase::~EdgeProviderManagerBase() = default;

void EdgeProviderManagerBase::setEdgeProviderManager(EdgeProviderManagerBase* manager) {
    state().manager.store(manager, std::memory_order_release);
}

LibraryLoader setEdgeProviderLoader(LibraryLoader loader) {
    PluginState& plugin = state();
    PluginLock lock(plugin.mutex);
    LibraryLoader previous = plugin.loader;
    plugin.loader = loader ? loader : &loadWithPlatform;
    return previous;
}

namespace details {

EdgeProviderManagerBase& edgeProviderManager() {
    loadPluginIfNeeded();
    EdgeProviderManagerBase* manager = state().manager.load(std::memory_order_acquire);
    // A library that loaded without making its manager is not an edge
    // provider plug-in; loading it again would change nothing.
    if (manager == nullptr) data::report(data::DataError::UnableToLoadEdgeProvider, EDGE_PROVIDER_FILE_NAME);
    return *manager;
}

}  // namespace details
}  // namespace edge_provider
}  // namespace vela
