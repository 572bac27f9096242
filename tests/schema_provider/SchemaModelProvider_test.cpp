/*
 * Checks how the persistent schema plug-in is loaded on demand, how the provider registry answers
 * lookups, and how long providers live. The first lookup that needs the registered providers loads
 * the library, which registers "Persistent" with schema number 1; after that a class name is
 * looked for in the transient provider first and then in the others by name. The loader, the
 * loaded library and the registry belong to the whole process. Tests that replace a library or add
 * providers therefore run in a fresh process and check with require, and the rest share the loaded
 * plug-in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SchemaTestSupport.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/PersistentStoreLoading.h"
#include "vela/platform/DynamicLibrary.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/SchemaModelProviderLoader.h"
#include "vela/schema_provider/transient/TransientSchemaProvider.h"

using vela::data::Class;
using vela::data::lookupClass;
using vela::schema_provider::SchemaProvider;
using namespace schema_test;

namespace {

const std::string kUnableToLoad =
    "Unable to load the standard persistent schema provider library \"kaSchemaModelProvider125.dll\".";

// A loader that fails while `failing` is set, counts its calls and otherwise
// loads with the platform loader.
std::atomic<int> loadAttempts{0};
// Starts as true, so attempts fail until the test clears it, with no library needed for that part.
std::atomic<bool> failing{true};
// The file name of the latest attempt. It is a plain string because the test that installs this
// loader makes its lookups one after another.
std::string requestedName;

// Counts before it decides, so refused attempts are counted too. When told to fail it leaves the
// diagnostic alone, and the report expected then is just kUnableToLoad.
bool countingLoader(const char* fileName, std::string* diagnostic) {
    ++loadAttempts;
    requestedName = fileName;
    if (failing) return false;
    return vela::platform::loadLibrary(fileName, diagnostic);
}

// An in-memory provider with the name and schema number a test gives it.
class ProbeProvider : public vela::schema_provider::transient::TransientSchemaProvider {
public:
    // Class numbers carry the schema number in their top four bits: 2 becomes 0x20000000, which is
    // also the first number the provider gives out. Schema number 16 would be shifted out of a
    // 32-bit unsigned and leave 0; the registry refuses that number.
    ProbeProvider(std::string name, unsigned schemaNumber)
        : TransientSchemaProvider(schemaNumber << 28), name_(std::move(name)), schemaNumber_(schemaNumber) {}
    const char* name() const override { return name_.c_str(); }
    unsigned schemaNumber() const override { return schemaNumber_; }

private:
    std::string name_;
    unsigned schemaNumber_;
};

// A failed load must not be remembered as final, and a successful one must not be repeated. Even
// asking for "Transient" by name goes through the registry and so needs the plug-in, whereas
// transientProvider(), lazy lookups and lookups in a given provider do not.
TEST(SchemaModelProvider, LoadsOnceOnFirstDemandAndRetriesAfterAFailure) {
    // The steps build on each other and need a process where nothing has loaded the plug-in yet.
    // loadAttempts stays at 0 through the first group, reaches 6 with the six failing lookups and
    // 7 with the one that loads, and then stays at 7.
    EXPECT_IN_FRESH_PROCESS({
        vela::schema_provider::setSchemaModelProviderLoader(&countingLoader);

        // What needs no registered provider loads nothing.
        SchemaProvider* transient = SchemaProvider::transientProvider();
        require(transient != nullptr, "the transient provider is there");
        require(!lookupClass(""), "an empty name");
        require(!lookupClass(static_cast<const char*>(nullptr)), "a null name");
        require(bool(lookupClass("missing.Lazy", false, nullptr, true)), "a lazy lookup by name");
        require(bool(lookupClass(0x10000001u, true)), "a lazy lookup by number");
        require(!lookupClass("missing.Explicit", false, transient), "a lookup in a given provider");
        require(loadAttempts == 0, "nothing was loaded");

        // Every lookup that needs the plug-in reports, and the next tries again.
        const std::vector<std::function<void()>> loading = {
            [] { SchemaProvider::lookupProvider("Persistent"); },
            [] { SchemaProvider::lookupProvider("Transient"); },
            [] { SchemaProvider::lookupProvider(0xF0000005u); },
            [] { SchemaProvider::defaultPersistentProvider(); },
            [] { lookupClass("missing.Global"); },
            [] { lookupClass(0xF0000000u); },
        };
        for (const auto& lookup : loading) requireReport(lookup, 21, kUnableToLoad);
        require(loadAttempts == static_cast<int>(loading.size()), "each lookup tried to load");
        require(requestedName == "kaSchemaModelProvider125.dll", "the plug-in's fixed file name was asked for");

        // Once it can be loaded, it loads once, and its provider is there.
        failing = false;
        SchemaProvider* persistent = SchemaProvider::lookupProvider("Persistent");
        require(persistent != nullptr, "the plug-in registered \"Persistent\"");
        const int attemptsAfterLoad = loadAttempts;
        require(attemptsAfterLoad == static_cast<int>(loading.size()) + 1, "one more attempt loaded it");
        require(!lookupClass("missing.AfterLoad"), "a global lookup of a missing class");
        require(SchemaProvider::lookupProvider(0x10000000u) == persistent, "found by schema number 1");
        require(SchemaProvider::defaultPersistentProvider() == persistent, "the default persistent provider");
        require(SchemaProvider::lookupProvider("Transient") == transient, "the transient one still");
        require(loadAttempts == attemptsAfterLoad, "nothing was loaded again");

        // The first class it numbers carries its schema number on top.
        Class first = defineClass("persistent.First");
        persistent->activateClass(first);
        require(first.classNumber() == 0x10000000u, "first persistent class number");
    });
}

TEST(SchemaModelProvider, RegistersTheDefaultPersistentProvider) {
    // Loads the plug-in if no earlier test in this process has done so, so the test does not
    // depend on the order in which tests run.
    SchemaProvider* persistent = SchemaProvider::defaultPersistentProvider();
    ASSERT_NE(persistent, nullptr);
    EXPECT_STREQ(persistent->name(), "Persistent");
    EXPECT_EQ(persistent->schemaNumber(), 1u);
    EXPECT_EQ(SchemaProvider::lookupProvider("Persistent"), persistent);
    EXPECT_EQ(SchemaProvider::lookupProvider(0x10000000u), persistent);
    const vela::data_store::DataStoreAdaptor* store = persistent->dataStore();
    ASSERT_NE(store, nullptr);
    // The provider answers with the registered default store itself, not with another store of the
    // same name.
    EXPECT_EQ(store, vela::data_store::DataStoreAdaptor::defaultPersistentDataStore());
    EXPECT_STREQ(store->name(), "Persistent");
    // This answer goes with the store: the same provider without one answers true, as a test
    // further down shows.
    EXPECT_FALSE(persistent->isTransient());
}

TEST(SchemaModelProvider, KeepsTheClassesActivatedInIt) {
    SchemaProvider* persistent = SchemaProvider::defaultPersistentProvider();
    ASSERT_NE(persistent, nullptr);
    const std::string scope = uniqueName("persistent");
    const std::string name = scope + ".Invoice";
    Class invoice = defineClass(name, {"total"});
    // Made before the activation and not used until after it, so the checks at the end see it
    // resolve to a class of the persistent provider.
    Class lazy = lookupClass((scope + "::Invoice").c_str(), false, nullptr, true);
    persistent->activateClass(invoice);

    // Shifting away the lower 28 bits leaves the schema number, 1 for this provider.
    EXPECT_EQ(invoice.classNumber() >> 28, 1u);
    EXPECT_EQ(invoice.provider(), persistent);
    // The attribute was made before its class had a number, so its declaring class id has to
    // follow the number given at activation.
    EXPECT_EQ(invoice.attribute(0).declaringClassId(), invoice.classNumber());
    EXPECT_EQ(lookupClass(name.c_str()).adaptor(), invoice.adaptor());
    EXPECT_EQ(lookupClass((scope + "::Invoice").c_str()).adaptor(), invoice.adaptor());
    EXPECT_EQ(lookupClass(invoice.classNumber()).adaptor(), invoice.adaptor());
    EXPECT_EQ(lookupClass(name.c_str(), false, persistent).adaptor(), invoice.adaptor());
    // A lookup with a provider asks just that one and does not go on to the others.
    EXPECT_FALSE(lookupClass(name.c_str(), false, SchemaProvider::transientProvider()));
    EXPECT_EQ(lazy.classNumber(), invoice.classNumber());
    EXPECT_EQ(lazy.adaptor(), invoice.adaptor());

    bool listed = false;
    // Other tests may have left classes in this provider, so the loop searches for this one and
    // does not expect a fixed list.
    vela::data::Sequence classes(persistent->classes());
    while (classes.next())
        listed = listed || vela::data::details::ValueAccess::get<Class>(classes.current()).adaptor() == invoice.adaptor();
    EXPECT_TRUE(listed);
}

TEST(ProviderRegistry, RefusesDuplicateAndInvalidRegistrations) {
    // Makes sure the plug-in is loaded, so that the name "Persistent" and schema number 1 are
    // taken before the cases try them.
    ASSERT_NE(SchemaProvider::defaultPersistentProvider(), nullptr);
    struct Case {
        std::string name;
        unsigned schemaNumber;
        int number;
        std::string text;
    };
    // Each case breaks one rule. Schema number 9 is free, so those two fail by name with error 19;
    // the others have new names and fail by number with error 20. 15 is the transient provider's
    // own number, and 16 does not fit into the four bits a class number has for it.
    const Case cases[] = {
        {"registry.Sixteen", 16, 20, "A schema providerwith schema number 16 already exists."},
        {"Persistent", 9, 19, "A schema provider with name \"Persistent\" already exists."},
        {"registry.One", 1, 20, "A schema providerwith schema number 1 already exists."},
        {"registry.Fifteen", 15, 20, "A schema providerwith schema number 15 already exists."},
        {"Transient", 9, 19, "A schema provider with name \"Transient\" already exists."},
    };
    for (const Case& c : cases) {
        // A refused provider stays the caller's.
        ProbeProvider refused(c.name, c.schemaNumber);
        // The provider is a local that goes at the end of each pass, so a refused registration
        // must leave no pointer to it in the registry.
        expectReport([&] { SchemaProvider::registerProvider(&refused); }, c.number, c.text);
    }
    expectReport([] { SchemaProvider::registerProvider(nullptr); }, 36, "Null argument: provider.");
    // The registry owns the default persistent provider; registering it again
    // changes nothing (and so does not hand it back to be disposed of).
    SchemaProvider::registerProvider(SchemaProvider::defaultPersistentProvider());
    EXPECT_STREQ(SchemaProvider::lookupProvider(0x10000000u)->name(), "Persistent");
    // Schema number 9 was tried twice above and is still free, so a refusal for the name does not
    // take the number.
    EXPECT_EQ(SchemaProvider::lookupProvider(0x90000000u), nullptr);
    EXPECT_EQ(SchemaProvider::lookupProvider("registry.Sixteen"), nullptr);
}

// order.B is registered first and has the lower schema number, so when order.A wins, neither of
// these can be the reason, just the name. The transient class comes last, since it would hide the
// order of the other two.
TEST(ProviderRegistry, AsksTheTransientProviderFirstThenTheOthersByName) {
    // The two providers stay registered until the process ends, so they are kept away from the
    // other tests.
    EXPECT_IN_FRESH_PROCESS({
        auto* later = new ProbeProvider("order.B", 2);
        auto* earlier = new ProbeProvider("order.A", 3);
        SchemaProvider::registerProvider(later);
        SchemaProvider::registerProvider(earlier);
        Class inLater = defineClass("order.Shared");
        Class inEarlier = defineClass("order.Shared");
        later->activateClass(inLater);
        earlier->activateClass(inEarlier);
        require(lookupClass("order.Shared").adaptor() == inEarlier.adaptor(), "the provider first by name");
        require(lookupClass(inLater.classNumber()).adaptor() == inLater.adaptor(), "by number, its own provider");
        require(inLater.classNumber() == 0x20000000u && inEarlier.classNumber() == 0x30000000u, "numbering");

        Class inTransient = activateTransient("order.Shared");
        require(lookupClass("order.Shared").adaptor() == inTransient.adaptor(), "the transient provider first");
    });
}

// The registrations are joined before the flag is cleared, so lookups run during all of them. The
// flag must be cleared before the lookup threads are joined, or their loops would not end. The
// results are checked after that, when a single thread is left.
TEST(ProviderRegistry, RegistrationAndLookupsAreSafeTogether) {
    EXPECT_IN_FRESH_PROCESS({
        std::atomic<bool> registering{true};
        std::vector<std::thread> lookups;
        for (int i = 0; i < 4; ++i) {
            // i is copied because the loop changes it while the threads run. The flag is shared by
            // reference and outlives the threads, which are joined in the same block.
            lookups.emplace_back([&registering, i] {
                while (registering) {
                    // No provider has this class, so the search goes through all those registered
                    // at that moment.
                    lookupClass("race.Missing");
                    // The four threads ask for schema numbers 2 to 5, which are being registered
                    // meanwhile, so the answer may be null or the new provider.
                    SchemaProvider::lookupProvider(static_cast<unsigned>(2 + i) << 28);
                    SchemaProvider::lookupProvider("race.Probe7");
                    // The first class number of schema number 7: neither the provider nor the
                    // class is there at first, and both appear during the loop.
                    lookupClass(0x70000000u);
                }
            });
        }
        std::vector<std::thread> registrations;
        for (unsigned number = 2; number < 15; ++number) {
            // number runs from 2 to 14, because 1 and 15 belong to the persistent and the
            // transient provider. It is copied for the same reason as i above.
            registrations.emplace_back([number] {
                auto* probe = new ProbeProvider("race.Probe" + std::to_string(number), number);
                SchemaProvider::registerProvider(probe);
                // Comes after the registration, so a lookup may meet the provider while it has no
                // class yet.
                probe->activateClass(defineClass("race.Class" + std::to_string(number)));
            });
        }
        for (std::thread& thread : registrations) thread.join();
        registering = false;
        for (std::thread& thread : lookups) thread.join();

        for (unsigned number = 2; number < 15; ++number) {
            const std::string name = "race.Probe" + std::to_string(number);
            SchemaProvider* probe = SchemaProvider::lookupProvider(name.c_str());
            require(probe != nullptr && probe->schemaNumber() == number, name + " by name");
            require(SchemaProvider::lookupProvider(number << 28) == probe, name + " by number");
            // Each class name exists in one provider, so finding it by name alone shows that the
            // search reaches that provider.
            Class found = lookupClass(("race.Class" + std::to_string(number)).c_str());
            require(found && found.provider() == probe, "the class of " + name);
        }
    });
}

// A provider whose store is not there.
class StorelessProvider : public ProbeProvider {
public:
    using ProbeProvider::ProbeProvider;
    // The base classes supply the rest, so the tests see the effect of the store being null and
    // nothing else.
    const vela::data_store::DataStoreAdaptor* dataStore() const override { return nullptr; }
};

TEST(SchemaProvider, AProviderWithoutAStoreAnswersAsTransientAndItsLazyHandlesBelongToNoStore) {
    // Never registered, so it can be a local and is passed to the lookup directly. It is declared
    // before the handles and is therefore destroyed after them, which matters because lazy asks it
    // for its class.
    StorelessProvider provider("storeless.Provider", 8);
    EXPECT_TRUE(provider.isTransient());
    // The stand-in belongs to no store: it is deleted, not handed to a
    // store, when the handle takes the class in (the sanitizer run watches).
    Class lazy = lookupClass("storeless.Class", false, &provider, true);
    EXPECT_EQ(lazy.adaptor()->dataStoreAdaptor(), nullptr);
    EXPECT_EQ(lazy.provider(), &provider);
    Class defined = defineClass("storeless.Class");
    provider.activateClass(defined);
    EXPECT_EQ(lazy.classNumber(), defined.classNumber());
    EXPECT_EQ(lazy.adaptor(), defined.adaptor());
}

// Here the provider comes from the real plug-in and just the store's library is replaced. The file
// name has to be set before anything asks for the persistent store, which a fresh process makes
// sure of.
TEST(SchemaModelProvider, ItsProviderWithoutARegisteredStoreAnswersAsTransient) {
    EXPECT_IN_FRESH_PROCESS({
        // A library that loads but registers no store in place of the
        // persistent store's plug-in.
        vela::data_store::test_seam::setPersistentLibraryFileName("libm.so.6");
        SchemaProvider* persistent = SchemaProvider::defaultPersistentProvider();
        require(persistent != nullptr, "the schema plug-in registered its provider");
        require(persistent->dataStore() == nullptr, "no store was registered");
        require(persistent->isTransient(), "a provider without a store answers as transient");
        Class lazy = lookupClass("storeless.Persistent", false, persistent, true);
        require(lazy.adaptor()->dataStoreAdaptor() == nullptr, "its lazy handles belong to no store");
        Class defined = defineClass("storeless.Persistent");
        persistent->activateClass(defined);
        require(lazy.classNumber() == defined.classNumber(), "and resolve");
    });
}

// Whether the provider of the test below has been destroyed (a plain global:
// it is still there when the last static destructors run).
bool exitProviderDestroyed = false;

// Reports its own destruction through the flag, which the holder below reads while the process is
// ending.
class WatchedProvider : public ProbeProvider {
public:
    using ProbeProvider::ProbeProvider;
    ~WatchedProvider() override { exitProviderDestroyed = true; }
};

// Holds class handles until the very end of the process, and checks before
// it lets them go that the providers they ask are still there.
struct HeldToTheEnd {
    // Not resolved during the test, so its first lookup of the class happens in the destructor,
    // when the process is already ending.
    Class lazyInProvider;
    Class lazyInPersistent;
    // The flag is checked first, because classNumber() goes to the provider. 0x70000000 is the
    // first number given by schema number 7. Assigning empty handles releases the adaptors here,
    // in a fixed order, before the members themselves are destroyed.
    ~HeldToTheEnd() {
        require(!exitProviderDestroyed, "the provider is still there when its classes are released at exit");
        require(lazyInProvider.classNumber() == 0x70000000u, "a lazy handle still finds its class at exit");
        lazyInProvider = Class();
        lazyInPersistent = Class();
    }
};

// Statics are destroyed in the reverse order of their construction, so the holder, built first,
// goes after those that the registry calls build later. Its checks run after the test body has
// ended, so a failure there can show just in how the process ends.
TEST(ProviderRegistry, KeepsItsProvidersWhileTheirClassesAreReleasedAtExit) {
    EXPECT_IN_FRESH_PROCESS({
        // Made before the registries are first used, so destroyed after
        // them, as an application's static handles may be.
        static HeldToTheEnd holder;
        auto* provider = new WatchedProvider("exit.Provider", 7);
        SchemaProvider::registerProvider(provider);
        provider->activateClass(defineClass("exit.Kept"));
        holder.lazyInProvider = lookupClass("exit.Kept", false, provider, true);
        // Unresolved, it belongs to the persistent store until the end.
        holder.lazyInPersistent =
            lookupClass("exit.NeverDefined", false, SchemaProvider::defaultPersistentProvider(), true);
        require(holder.lazyInPersistent.adaptor()->dataStoreAdaptor() ==
                    vela::data_store::DataStoreAdaptor::defaultPersistentDataStore(),
                "the stand-in belongs to the persistent store");
    });
}

}  // namespace
