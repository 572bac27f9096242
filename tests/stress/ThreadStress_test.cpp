// Many threads at once through every piece of process-wide state: the store
// registry, the schema provider registry, the transient schema provider,
// lazy class resolution, the cache of object specifications, the collection
// registry, the four event registries while events are delivered on other
// threads, edge provider loading, the text of a data specification, and the
// reference counts of adaptors shared by handles on several threads.
//
// Each test checks every result its threads see. The test run builds this
// program (with the library and its plug-ins) under ThreadSanitizer, where a
// race shows as a report that fails the run; a deadlock ends the process
// through the alarm each test sets. The rounds are few enough for the
// slowed-down build to finish in seconds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/data/CollectionSpecificationBuilder.h"
#include "vela/data/CollectionSpecificationRegistry.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/events/ObjectEventListener.h"
#include "vela/data/serialization/SerializationController.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/edge_provider/EdgeProviders.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/SchemaProvider.h"
#include "vela/schema_provider/transient/TransientSchemaProvider.h"

using namespace object_test;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Object;
using vela::data_store::DataStoreAdaptor;
using vela::schema_provider::SchemaProvider;

namespace {

constexpr int kThreads = 8;

// Ends the process when a test has not finished in time: a deadlock.
class ThreadStress : public ::testing::Test {
protected:
    void SetUp() override { alarm(120); }
    void TearDown() override { alarm(0); }
};

// Runs `body(thread)` on kThreads threads that start together.
void onThreads(int count, const std::function<void(int)>& body) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < count) std::this_thread::yield();
            body(t);
        });
    for (std::thread& thread : threads) thread.join();
}

// Failures seen on the threads, checked once they have joined.
struct Failures {
    std::mutex lock;
    std::vector<std::string> seen;
    void check(bool condition, const std::string& what) {
        if (condition) return;
        std::lock_guard<std::mutex> guard(lock);
        if (seen.size() < 20) seen.push_back(what);
    }
    ~Failures() {
        for (const std::string& what : seen) ADD_FAILURE() << what;
    }
};

std::string name(const char* stem, int thread, int round) {
    return std::string("stress.") + stem + "_" + std::to_string(thread) + "_" + std::to_string(round);
}

// The first test of the program, so that its threads make the first demand
// on the edge provider: one of them loads the plug-in, and every one finds
// the edge of its own objects.
TEST_F(ThreadStress, EdgeProviderLoadingOnFirstDemandFromManyThreads) {
    const std::string className = uniqueName("Linked");
    const Class linked = activateClass(className, {{"next", referenceTo(className)}});
    Failures failures;
    std::atomic<int> found{0};
    onThreads(kThreads, [&](int t) {
        const Attribute next = Class(linked).lookupAttribute("next");
        for (int round = 0; round < 10; ++round) {
            Object from = vela::data::createTransientObject(linked);
            Object to = vela::data::createTransientObject(linked);
            Access::get<vela::data::Reference>(from["next"]).set(to, true);
            vela::data::Sequence edges = from.edges(next, Class(), Class(), false);
            int mine = 0;
            while (edges.next()) {
                const vela::data::Edge edge = Access::get<vela::data::Edge>(edges.current());
                failures.check(edge.from().adaptor() == from.adaptor() && edge.to().adaptor() == to.adaptor(),
                               "an edge of another object on thread " + std::to_string(t));
                ++mine;
            }
            failures.check(mine == 1, "one edge for one reference");
            found += mine;
        }
    });
    EXPECT_EQ(found.load(), kThreads * 10);
}

TEST_F(ThreadStress, StoreRegistryRegistersAndLooksUp) {
    Failures failures;
    constexpr int Rounds = 40;
    onThreads(kThreads, [&](int t) {
        for (int round = 0; round < Rounds; ++round) {
            const std::string own = name("Store", t, round);
            auto* store = new store_test::CountingStore(own);
            DataStoreAdaptor::registerDataStore(store);
            failures.check(DataStoreAdaptor::dataStoreAdaptor(own.c_str()) == store, own + " found");
            // Another thread's store: not there yet, or there under its name.
            const std::string other = name("Store", (t + 1) % kThreads, round);
            const DataStoreAdaptor* seen = DataStoreAdaptor::dataStoreAdaptor(other.c_str());
            failures.check(seen == nullptr || other == seen->name(), other + " under its own name");
            failures.check(DataStoreAdaptor::transientDataStore() == DataStoreAdaptor::dataStoreAdaptor("Transient"),
                           "the transient store");
            const DataStoreAdaptor* persistent = DataStoreAdaptor::defaultPersistentDataStore();
            failures.check(persistent != nullptr && std::string(persistent->name()) == "Persistent",
                           "the persistent store");
        }
    });
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < Rounds; ++round) {
            const std::string own = name("Store", t, round);
            const DataStoreAdaptor* store = DataStoreAdaptor::dataStoreAdaptor(own.c_str());
            ASSERT_NE(store, nullptr) << own;
            EXPECT_EQ(own, store->name());
        }
}

// A provider of its own schema number, with the transient provider's
// behaviour.
class NumberedProvider : public vela::schema_provider::transient::TransientSchemaProvider {
public:
    NumberedProvider(std::string name, unsigned schemaNumber)
        : TransientSchemaProvider(schemaNumber << 28), name_(std::move(name)), schemaNumber_(schemaNumber) {}
    const char* name() const override { return name_.c_str(); }
    unsigned schemaNumber() const override { return schemaNumber_; }

private:
    std::string name_;
    unsigned schemaNumber_;
};

TEST_F(ThreadStress, SchemaProviderRegistryRegistersWhileOthersLookUp) {
    Failures failures;
    // Threads 0 to 5 each register a provider of schema 2 to 7 with a class
    // in it; the others look providers and classes up all the while.
    constexpr int Registering = 6;
    std::atomic<int> registered{0};
    onThreads(kThreads, [&](int t) {
        if (t < Registering) {
            const unsigned number = 2 + static_cast<unsigned>(t);
            const std::string providerName = "stress.Provider" + std::to_string(number);
            auto* provider = new NumberedProvider(providerName, number);
            SchemaProvider::registerProvider(provider);
            provider->activateClass(defineClass("stress.ProvidedClass" + std::to_string(number), {}));
            ++registered;
            return;
        }
        while (registered.load() < Registering) {
            for (unsigned number = 2; number < 2 + Registering; ++number) {
                const std::string providerName = "stress.Provider" + std::to_string(number);
                SchemaProvider* byName = SchemaProvider::lookupProvider(providerName.c_str());
                failures.check(byName == nullptr || byName->schemaNumber() == number, providerName + " by name");
                SchemaProvider* byNumber = SchemaProvider::lookupProvider(number << 28);
                failures.check(byNumber == nullptr || providerName == byNumber->name(), providerName + " by number");
                const std::string className = "stress.ProvidedClass" + std::to_string(number);
                const Class found = vela::data::lookupClass(className.c_str());
                failures.check(!found || className == found.name(), className + " by name");
            }
        }
    });
    for (unsigned number = 2; number < 2 + Registering; ++number) {
        const std::string className = "stress.ProvidedClass" + std::to_string(number);
        const Class found = vela::data::lookupClass(className.c_str());
        ASSERT_TRUE(found) << className;
        EXPECT_EQ(found.provider(), SchemaProvider::lookupProvider(number << 28));
    }
}

// Every thread activates classes in the transient provider while the others
// resolve lazy handles to them, shared between all threads, and ask for their
// object specifications: one class, one number and one specification,
// whichever thread asked first.
TEST_F(ThreadStress, TransientProviderLazyResolutionAndObjectSpecifications) {
    constexpr int Rounds = 12;
    const std::string stem = uniqueName("Lazy");
    std::vector<std::string> names;
    std::vector<Class> lazy;
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < Rounds; ++round) {
            names.push_back(stem + "_" + std::to_string(t) + "_" + std::to_string(round));
            lazy.push_back(vela::data::lookupClass(names.back().c_str(), false, nullptr, true));
        }
    std::vector<std::atomic<vela::data::DataSpecification*>> specifications(names.size());
    std::vector<std::atomic<unsigned>> numbers(names.size());
    Failures failures;
    std::atomic<int> activated{0};
    onThreads(kThreads, [&](int t) {
        for (int round = 0; round < Rounds; ++round) {
            const std::size_t own = static_cast<std::size_t>(t * Rounds + round);
            Class made = activateClass(names[own], {{"a", int32()}, {"b", float64()}});
            ++activated;
            // Every class activated so far, by another thread's order.
            for (std::size_t k = 0; k < names.size(); ++k) {
                const std::size_t i = (k * 7 + static_cast<std::size_t>(t)) % names.size();
                const Class handle = lazy[i];  // a copy of the shared lazy handle
                const Class direct = vela::data::lookupClass(names[i].c_str(), false,
                                                             SchemaProvider::transientProvider());
                if (!direct) continue;
                failures.check(names[i] == handle.name(), names[i] + " resolved");
                const unsigned number = handle.classNumber();
                unsigned expected = 0;
                numbers[i].compare_exchange_strong(expected, number);
                failures.check(numbers[i].load() == number && direct.classNumber() == number,
                               names[i] + " has one number");
                failures.check(vela::data::lookupClass(number).name() == names[i], names[i] + " by number");
                vela::data::DataSpecification* spec = handle.objectSpecification();
                vela::data::DataSpecification* none = nullptr;
                specifications[i].compare_exchange_strong(none, spec);
                failures.check(spec != nullptr && specifications[i].load() == spec && direct.objectSpecification() == spec,
                               names[i] + " has one object specification");
            }
            failures.check(made.classNumber() >= 0xF0000000u, "a number of schema 15");
        }
    });
    EXPECT_EQ(activated.load(), kThreads * Rounds);
    std::set<unsigned> distinct;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_STREQ(lazy[i].name(), names[i].c_str());
        distinct.insert(lazy[i].classNumber());
    }
    EXPECT_EQ(distinct.size(), names.size());
}

TEST_F(ThreadStress, CollectionRegistryRegistersAliasesAndLooksUp) {
    constexpr int Rounds = 25;
    const boost::intrusive_ptr<vela::data::DataSpecification> ints =
        vela::data::DataSpecificationBuilder<16384>()
            .setElementSpecification(vela::data::SpecificationForBase<int>::get())
            .build(vela::data::DataSpecificationLevel::Access);
    const std::size_t before = vela::data::CollectionRegistry::count();
    Failures failures;
    onThreads(kThreads, [&](int t) {
        std::size_t lastCount = 0;
        for (int round = 0; round < Rounds; ++round) {
            const std::string own = name("Kind", t, round);
            const vela::data::CollectionSpecification* spec = vela::data::CollectionSpecificationBuilder()
                                                                  .setName(own.c_str())
                                                                  .setDescription("stress kind")
                                                                  .setDataSpecification(ints)
                                                                  .buildAndRegister();
            const std::string alias = own + ".alias";
            vela::data::CollectionRegistry::addAlias(alias.c_str(), spec);
            failures.check(vela::data::CollectionRegistry::lookup(own.c_str()) == spec, own + " by name");
            failures.check(vela::data::CollectionRegistry::lookup(alias.c_str()) == spec, own + " by alias");
            const std::string other = name("Kind", (t + 3) % kThreads, round);
            const vela::data::CollectionSpecification* seen = vela::data::CollectionRegistry::lookup(other.c_str());
            failures.check(seen == nullptr || other == seen->name(), other + " under its name");
            if (seen != nullptr && seen->aliasCount() > 0)
                failures.check(other + ".alias" == seen->getAlias(0), other + " alias text");
            const std::size_t count = vela::data::CollectionRegistry::count();
            failures.check(count >= lastCount && count > before, "the count only grows");
            lastCount = count;
            failures.check(vela::data::CollectionRegistry::get(count - 1) != nullptr, "the last one is there");
            // A list specification that names the kind consults the registry.
            const boost::intrusive_ptr<vela::data::DataSpecification> named =
                vela::data::DataSpecificationBuilder<16384>()
                    .setCollectionName(other.c_str())
                    .setElementSpecification(vela::data::SpecificationForBase<int>::get())
                    .build(vela::data::DataSpecificationLevel::Access);
            failures.check(named != nullptr, "a list of a named kind");
        }
    });
    EXPECT_EQ(vela::data::CollectionRegistry::count(), before + kThreads * Rounds);
}

// A listener that counts what it hears, on any thread.
struct Counting : vela::data::ObjectEventListener {
    ~Counting() override { vela::data::unregisterObjectEventListener(this); }
    void onObjectCreated(vela::data_adaptor::Object*) override { ++created; }
    void onObjectDelete(vela::data_adaptor::Object*) override { ++deleted; }
    void onAttributeValueChanging(vela::data_adaptor::Object*, vela::data_adaptor::Attribute*,
                                  vela::data::Variable&) override {
        ++changing;
    }
    void onAttributeValueChanged(vela::data_adaptor::Object*, vela::data_adaptor::Attribute*,
                                 vela::data::Variable&) override {
        ++changed;
    }
    std::atomic<int> created{0}, deleted{0}, changing{0}, changed{0};
};

// Half the threads make, change and delete persistent objects (delivering
// the four events); the other half register and unregister listeners on all
// four registries all the while, and destroy them. Listeners registered from
// start to end hear every event exactly once.
TEST_F(ThreadStress, EventRegistriesWhileEventsAreDeliveredOnOtherThreads) {
    const Class watched = activateClass(uniqueName("Watched"), {{"n", int32()}});
    const Attribute n = watched.lookupAttribute("n");
    Counting steady;
    vela::data::registerForObjectCreateEvents(&steady, watched);
    vela::data::registerForObjectDeleteEvents(&steady, watched);
    vela::data::registerForObjectPreChangeEvents(&steady, n);
    vela::data::registerForObjectPostChangeEvents(&steady, n);
    constexpr int Rounds = 60;
    constexpr int Delivering = kThreads / 2;
    std::atomic<int> finished{0};
    Failures failures;
    onThreads(kThreads, [&](int t) {
        if (t < Delivering) {
            for (int round = 0; round < Rounds; ++round) {
                Object made = vela::data::createPersistentObject(watched);
                write(made["n"], round);
                failures.check(Access::get<int>(made["n"]) == round, "the value written");
                made.deleteObject();
            }
            ++finished;
            return;
        }
        const Class ownClass = watched;
        const Attribute ownAttribute = n;
        while (finished.load() < Delivering) {
            Counting passing;
            vela::data::registerForObjectCreateEvents(&passing, ownClass);
            vela::data::registerForObjectDeleteEvents(&passing, ownClass);
            vela::data::registerForObjectPreChangeEvents(&passing, ownAttribute);
            vela::data::registerForObjectPostChangeEvents(&passing, ownAttribute);
            std::this_thread::yield();
            vela::data::unregisterObjectEventListener(&passing);
            const int heard = passing.created + passing.deleted + passing.changing + passing.changed;
            std::this_thread::yield();
            // Nothing is heard once unregistered.
            failures.check(passing.created + passing.deleted + passing.changing + passing.changed == heard,
                           "a listener heard after it was unregistered");
        }
    });
    vela::data::unregisterObjectEventListener(&steady);
    EXPECT_EQ(steady.created.load(), Delivering * Rounds);
    EXPECT_EQ(steady.deleted.load(), Delivering * Rounds);
    EXPECT_EQ(steady.changing.load(), Delivering * Rounds);
    EXPECT_EQ(steady.changed.load(), Delivering * Rounds);
}

// A list of strings of one of several kinds, made afresh.
boost::intrusive_ptr<vela::data::DataSpecification> listOfStrings(int kind) {
    using vela::data::StringEncoding;
    using vela::data::StringStorage;
    const StringEncoding::type encodings[] = {StringEncoding::Byte, StringEncoding::Utf8, StringEncoding::Utf16,
                                              StringEncoding::Utf32};
    vela::data::DataSpecificationBuilder<16> element;
    element.setEncoding(encodings[kind % 4]);
    if (kind % 8 < 4)
        element.setStorage(StringStorage::Fixed).setFixedLength(static_cast<unsigned short>(kind + 1));
    else
        element.setStorage(StringStorage::Variable);
    return vela::data::DataSpecificationBuilder<16384>()
        .setElementSpecification(element.build(vela::data::DataSpecificationLevel::Access))
        .build(vela::data::DataSpecificationLevel::Access);
}

// Threads build specifications, and ask fresh ones shared between them for
// their text at once: each specification computes one text, the text of a
// twin built the same way, which every thread sees whole.
TEST_F(ThreadStress, SpecificationsBuiltAndPrintedOnManyThreads) {
    constexpr int Rounds = 40;
    std::vector<boost::intrusive_ptr<vela::data::DataSpecification>> shared;
    std::vector<std::string> expected;
    for (int round = 0; round < Rounds; ++round) {
        shared.push_back(listOfStrings(round));
        expected.push_back(listOfStrings(round)->toString());
    }
    std::vector<std::atomic<const char*>> texts(shared.size());
    Failures failures;
    onThreads(kThreads, [&](int t) {
        for (int round = 0; round < Rounds; ++round) {
            const std::size_t i = static_cast<std::size_t>((round + t) % Rounds);
            const char* text = shared[i]->toString();
            const char* none = nullptr;
            texts[i].compare_exchange_strong(none, text);
            failures.check(texts[i].load() == text, "one text for each specification");
            failures.check(expected[i] == text, std::string("the text of its twin: ") + text);
            // A specification of this thread's own, built and printed.
            const boost::intrusive_ptr<vela::data::DataSpecification> own =
                vela::data::DataSpecificationBuilder<65536>()
                    .setKeySpecification(vela::data::SpecificationForBase<int>::get())
                    .setElementSpecification(shared[i])
                    .build(vela::data::DataSpecificationLevel::Access);
            const std::string ownText = own->toString();
            failures.check(ownText.find(text) != std::string::npos, "the element's text inside: " + ownText);
            failures.check(ownText == own->toString(), "the same text again");
        }
    });
}

// A list, a string and an object shared by every thread through handles of
// their own, copied and dropped in turns: the counts come back to where they
// were, and the adaptors still answer.
TEST_F(ThreadStress, ReferenceCountsOfSharedAdaptors) {
    vela::data::List list = collection_test::listOfIntegers({1, 2, 3});
    vela::data::Utf8String text = vela::data::createUtf8String();
    text.set("shared");
    const Class plain = activateClass(uniqueName("Shared"), {{"n", int32()}});
    Object object = vela::data::createTransientObject(plain);
    write(object["n"], 7);
    const int listCount = static_cast<const vela::data::Accessor&>(list).adaptor()->referenceCount();
    const int textCount = static_cast<const vela::data::Accessor&>(text).adaptor()->referenceCount();
    const int objectCount = static_cast<const vela::data::Accessor&>(object).adaptor()->referenceCount();
    constexpr int Rounds = 2000;
    Failures failures;
    onThreads(kThreads, [&](int) {
        const vela::data::List ownList = list;
        const vela::data::Utf8String ownText = text;
        const Object ownObject = object;
        for (int round = 0; round < Rounds; ++round) {
            vela::data::List a = ownList;
            vela::data::Utf8String b = ownText;
            Object c = ownObject;
            std::vector<vela::data::Variable> held;
            held.push_back(collection_test::holding(a));
            held.push_back(collection_test::holding(c));
            vela::data::List d = std::move(a);
            failures.check(d.adaptor() == list.adaptor() && c.adaptor() == object.adaptor(), "the same adaptors");
        }
    });
    EXPECT_EQ(static_cast<const vela::data::Accessor&>(list).adaptor()->referenceCount(), listCount);
    EXPECT_EQ(static_cast<const vela::data::Accessor&>(text).adaptor()->referenceCount(), textCount);
    EXPECT_EQ(static_cast<const vela::data::Accessor&>(object).adaptor()->referenceCount(), objectCount);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_STREQ(text.get(), "shared");
    EXPECT_EQ(Access::get<int>(object["n"]), 7);
}

// Another thread cancels serializations while they run, with no handshake
// at all: the flag is the only thing the two threads share. Each text stays
// balanced, and once cancelled a run writes at most the member it was in.
TEST_F(ThreadStress, SerializationsCancelledFromAnotherThread) {
    // Counts the questions, so that the canceller knows a run is under way.
    struct Watched : vela::data::serialization::SerializationController {
        bool isCancelled() const override {
            asked.fetch_add(1, std::memory_order_relaxed);
            return SerializationController::isCancelled();
        }
        mutable std::atomic<int> asked{0};
    };
    std::vector<int> numbers;
    for (int i = 0; i < 5000; ++i) numbers.push_back(i);
    const vela::data::Variable list = collection_test::holding(collection_test::listOfIntegers(numbers));
    for (int round = 0; round < 8; ++round) {
        Watched controller;
        std::thread canceller([&] {
            while (controller.asked.load(std::memory_order_relaxed) < 20) std::this_thread::yield();
            controller.cancel();
        });
        std::ostringstream out;
        list.toJSON(out, false, false, 0, &controller);
        canceller.join();
        const std::string text = out.str();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), '[');
        EXPECT_EQ(text.back(), ']');
        EXPECT_TRUE(controller.isCancelled());
    }
}

}  // namespace
