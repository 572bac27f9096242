#include "vela/schema_provider/SchemaProvider.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vela/data/DataError.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/DynamicLibrary.h"
#include "vela/schema_provider/LazyLookupClassAdaptor.h"
#include "vela/schema_provider/SchemaModelProviderLoader.h"
#include "vela/schema_provider/transient/TransientSchemaProvider.h"

namespace vela {
namespace schema_provider {

const char* const SCHEMA_MODEL_PROVIDER_FILE_NAME = "kaSchemaModelProvider125.dll";

const char* const SchemaProvider::TRANSIENT_PROVIDER_NAME = "Transient";
const char* const SchemaProvider::DEFAULT_PERSISTENT_PROVIDER_NAME = "Persistent";

namespace {

const unsigned kTransientSchemaNumber = 15;
const unsigned kSchemaNumbers = 16;

bool loadWithPlatform(const char* fileName, std::string* diagnostic) {
    return platform::loadLibrary(fileName, diagnostic);
}

// The registered providers and the state of the plug-in load.
//
// The lock is re-entrant because the plug-in registers its providers from its
// own start-up code, on the thread that is loading it and so already holds
// the lock; every other registration, and every lookup, takes the same lock,
// so that registering and looking up are safe together. Providers are never
// called while it is held: lookups copy what they need and let go first.
struct ProviderRegistry {
    std::recursive_mutex mutex;
    std::atomic<bool> loaded{false};
    LibraryLoader loader = &loadWithPlatform;
    std::map<std::string, std::shared_ptr<SchemaProvider>> byName;
    std::shared_ptr<SchemaProvider> bySchemaNumber[kSchemaNumbers];
};

ProviderRegistry& registry() {
    // Built on first use: providers may register, and classes be looked up,
    // from the start-up code of any unit, in whatever order those run. Never
    // destroyed, and so neither are the providers it holds: their classes
    // outlive them otherwise (in an application's static handles, in the
    // cache of object specifications, in lazy handles that keep asking their
    // provider), and are released by static destructors at exit in an order
    // that no unit controls. The plug-in that made the providers is never
    // unloaded either.
    static ProviderRegistry* const theRegistry = new ProviderRegistry;
    return *theRegistry;
}

using RegistryLock = std::lock_guard<std::recursive_mutex>;

bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }

SchemaProvider* registeredProvider(unsigned schemaNumber) {
    ProviderRegistry& providers = registry();
    RegistryLock lock(providers.mutex);
    return providers.bySchemaNumber[schemaNumber].get();
}

// The provider that numbers `classNumber` (after the plug-in has been
// loaded).
SchemaProvider* providerOfNumber(unsigned classNumber) {
    const unsigned schemaNumber = classNumber >> 28;
    if (schemaNumber == kTransientSchemaNumber) return SchemaProvider::transientProvider();
    return registeredProvider(schemaNumber);
}

}  // namespace

LibraryLoader setSchemaModelProviderLoader(LibraryLoader loader) {
    ProviderRegistry& providers = registry();
    RegistryLock lock(providers.mutex);
    LibraryLoader previous = providers.loader;
    providers.loader = loader ? loader : &loadWithPlatform;
    return previous;
}

SchemaProvider::SchemaProvider() = default;
SchemaProvider::SchemaProvider(const SchemaProvider&) {}
SchemaProvider& SchemaProvider::operator=(const SchemaProvider&) { return *this; }
SchemaProvider::~SchemaProvider() = default;

void SchemaProvider::refresh(bool) {}

bool SchemaProvider::isTransient() const {
    // A provider may have no store (a plug-in whose store did not register):
    // what it describes then lives only in memory, which is how the library
    // treats every adaptor without a store.
    const data_store::DataStoreAdaptor* store = dataStore();
    return store == nullptr || store->isTransient();
}

void SchemaProvider::validateStringArgument(const char* value, const char* argumentName) const {
    if (isEmpty(value)) data::report(data::DataError::InvalidArgument, "Null argument", argumentName);
}

void SchemaProvider::loadPluginIfNeeded() {
    ProviderRegistry& providers = registry();
    if (providers.loaded.load(std::memory_order_acquire)) return;
    RegistryLock lock(providers.mutex);
    if (providers.loaded.load(std::memory_order_relaxed)) return;
    // The plug-in's start-up code registers its providers while this runs,
    // on this thread (the lock is re-entrant). A failure leaves `loaded`
    // false, so the next lookup tries again; the report releases the lock on
    // its way out.
    if (!providers.loader(SCHEMA_MODEL_PROVIDER_FILE_NAME, nullptr))
        data::report(data::DataError::UnableToLoadStandardSchemaProvider, SCHEMA_MODEL_PROVIDER_FILE_NAME);
    providers.loaded.store(true, std::memory_order_release);
}

void SchemaProvider::registerProvider(SchemaProvider* provider) {
    if (provider == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "provider");
    const char* name = provider->name();
    if (isEmpty(name)) data::report(data::DataError::InvalidArgument, "Null argument", "name");
    const unsigned schemaNumber = provider->schemaNumber();

    ProviderRegistry& providers = registry();
    RegistryLock lock(providers.mutex);
    // The registry owns what it holds: refusing a second registration of the
    // very same provider would tell its caller to dispose of it.
    auto registered = providers.byName.find(name);
    if (registered != providers.byName.end() && registered->second.get() == provider) return;
    // The transient provider is never in the registry, but its name and its
    // schema number are taken all the same: lookups of either always answer
    // it, so a provider registered under them could never be reached.
    if (providers.byName.count(name) != 0 || std::strcmp(name, TRANSIENT_PROVIDER_NAME) == 0)
        data::report(data::DataError::DuplicateProviderName, name);
    if (schemaNumber >= kSchemaNumbers || schemaNumber == kTransientSchemaNumber ||
        providers.bySchemaNumber[schemaNumber])
        data::report(data::DataError::DuplicateProviderSchemaNumber, static_cast<int>(schemaNumber));
    std::shared_ptr<SchemaProvider> owner(provider);
    providers.bySchemaNumber[schemaNumber] = owner;
    providers.byName.emplace(name, owner);
}

SchemaProvider* SchemaProvider::lookupProvider(unsigned classNumber) {
    loadPluginIfNeeded();
    return providerOfNumber(classNumber);
}

SchemaProvider* SchemaProvider::lookupProvider(const char* name) {
    loadPluginIfNeeded();
    if (isEmpty(name) || std::strcmp(name, TRANSIENT_PROVIDER_NAME) == 0) return transientProvider();
    ProviderRegistry& providers = registry();
    RegistryLock lock(providers.mutex);
    auto found = providers.byName.find(name);
    return found == providers.byName.end() ? nullptr : found->second.get();
}

SchemaProvider* SchemaProvider::transientProvider() { return &transient::TransientSchemaProvider::instance(); }

SchemaProvider* SchemaProvider::defaultPersistentProvider() { return lookupProvider(DEFAULT_PERSISTENT_PROVIDER_NAME); }

data::Class SchemaProvider::globalLookupClass(const char* name, bool lookupFlag) {
    loadPluginIfNeeded();
    data::Class found = transientProvider()->lookupClass(name, lookupFlag);
    if (found) return found;
    std::vector<std::shared_ptr<SchemaProvider>> inNameOrder;
    {
        ProviderRegistry& providers = registry();
        RegistryLock lock(providers.mutex);
        for (const auto& entry : providers.byName) inNameOrder.push_back(entry.second);
    }
    for (const auto& provider : inNameOrder) {
        found = provider->lookupClass(name, lookupFlag);
        if (found) return found;
    }
    return data::Class();
}

}  // namespace schema_provider

namespace data {

Class lookupClass(const char* name, bool lookupFlag, schema_provider::SchemaProvider* provider, bool lazy) {
    if (name == nullptr || *name == '\0') return Class();
    if (lazy) return Class(new schema_provider::LazyLookupClassAdaptor(name, lookupFlag, provider));
    if (provider != nullptr) return provider->lookupClass(name, lookupFlag);
    return schema_provider::SchemaProvider::globalLookupClass(name, lookupFlag);
}

Class lookupClass(unsigned classNumber, bool lazy) {
    if (lazy) return Class(new schema_provider::LazyLookupClassAdaptor(classNumber));
    schema_provider::SchemaProvider::loadPluginIfNeeded();
    schema_provider::SchemaProvider* provider = schema_provider::providerOfNumber(classNumber);
    return provider != nullptr ? provider->lookupClass(classNumber) : Class();
}

}  // namespace data
}  // namespace vela
