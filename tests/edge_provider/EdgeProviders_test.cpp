// The edge provider interface of the library: loading the plug-in on first
// use, what is reported when it cannot be had, the argument checks made
// before anything is loaded, and edge provider values.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_store/Factory.h"
#include "vela/edge_provider/EdgeCollector.h"
#include "vela/edge_provider/EdgeProvider.h"
#include "vela/edge_provider/EdgeProviderLoader.h"
#include "vela/edge_provider/EdgeProviders.h"
#include "vela/platform/DynamicLibrary.h"

using namespace object_test;
using store_test::require;
using store_test::requireReport;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Edge;
using vela::data::Object;
using vela::data::Sequence;
using vela::edge_provider::EdgeProvider;

namespace {

// The whole message is compared, both when the loader answers false and when it answers true
// without mapping anything. The name keeps its .dll form even on a platform where the mapped file
// is libkaEdgeProvider125.so, so finding that file is left to the platform loader.
const std::string kUnableToLoad = "Unable to load the edge provider library \"kaEdgeProvider125.dll\".";

// A loader that fails while `failing` is set, answers "loaded" without
// loading anything while `pretending` is set, counts its calls and
// otherwise loads with the platform loader.
std::atomic<int> loadAttempts{0};
std::atomic<bool> failing{false};
std::atomic<bool> pretending{false};
// A plain string, unlike the atomics around it, so calls of countingLoader must not overlap. The
// threaded test below expects exactly one call.
std::string requestedName;

bool countingLoader(const char* fileName, std::string* diagnostic) {
    // Counted before either flag is looked at, so refused and pretended loads count as attempts
    // too.
    ++loadAttempts;
    requestedName = fileName;
    if (failing) return false;
    if (pretending) return true;
    return vela::platform::loadLibrary(fileName, diagnostic);
}

// The folder from which a library whose file name starts with `stem` is
// mapped into this process; empty when it is not loaded.
std::string mappedFrom(const std::string& stem) {
    // On Linux this lists the process's mappings, with the file's path at the end of a line. If it
    // cannot be opened, the loop never runs and the answer is empty, as for a library that is not
    // loaded.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The slash ties the match to the start of a file name, so a name that merely contains the
        // stem is passed over.
        const std::size_t at = line.find("/" + stem);
        if (at == std::string::npos) continue;
        // The columns before the path hold no slash, so the first one starts the path. A line
        // ending in /opt/lib/libkaData125.so gives /opt/lib, without the trailing slash.
        const std::size_t path = line.find('/');
        return line.substr(path, at - path);
    }
    return std::string();
}

bool isMapped(const std::string& stem) { return !mappedFrom(stem).empty(); }

// A provider that yields nothing; what it is made for is the point.
class QuietProvider : public EdgeProvider {
public:
    QuietProvider(Class sourceClass, Attribute sourceAttribute) : EdgeProvider(sourceClass, sourceAttribute) {}
    // The collector is left untouched, so this provider can be registered and copied without
    // adding edges to a result.
    void collectEdges(Object&, Attribute&, Class&, Class&, bool, vela::edge_provider::EdgeCollector&) const override {}
    const char* description() const override { return "quiet"; }
};

// Relies on loadAttempts starting at 0 and on the plug-in not being mapped yet; both hold only if
// nothing earlier in the process has loaded it.
void aNullProviderIsRefusedBeforeAnythingIsLoaded() {
    // The loader has to be installed before the first call that may load, or that attempt would go
    // uncounted.
    vela::edge_provider::setEdgeProviderLoader(&countingLoader);
    requireReport([] { vela::edge_provider::registerEdgeProvider(nullptr); }, 49, "Null edge generator.");
    require(loadAttempts == 0, "nothing was loaded");
    require(!isMapped("libkaEdgeProvider125.so"), "the plug-in is not mapped");
}

// The counters, the flags and the loaded plug-in are state of the whole process, so each test that
// depends on the first load gets a process of its own.
TEST(EdgeProvidersFreshProcess, ANullProviderIsRefusedBeforeAnythingIsLoaded) { EXPECT_IN_FRESH_PROCESS(aNullProviderIsRefusedBeforeAnythingIsLoaded()); }

void aMissingPlugInIsReportedAtEveryCallUntilItLoads() {
    vela::edge_provider::setEdgeProviderLoader(&countingLoader);
    failing = true;
    const Class person = activateClass(uniqueName("Person"), {{"n", int32()}});
    Object someone = vela::data::createTransientObject(person);
    QuietProvider quiet(person, person.lookupAttribute("n"));
    // The first two entries are the same call on purpose: a failure must not be remembered, so the
    // second has to try and report again. The lambdas capture locals by reference and are run
    // while those are still alive.
    const std::vector<std::function<void()>> calls = {
        [] { vela::edge_provider::defaultEdgeProvider(); },
        [] { vela::edge_provider::defaultEdgeProvider(); },
        [&] { vela::edge_provider::registerEdgeProvider(&quiet); },
        [&] { vela::edge_provider::unregisterEdgeProvider(&quiet); },
        [&] { vela::edge_provider::addDeclarativeEdgeProvider(person, person.lookupAttribute("n"), "n > 1"); },
        [&] { someone.edges(person.lookupAttribute("n"), Class(), Class(), false); },
    };
    for (const auto& call : calls) requireReport(call, 51, kUnableToLoad);
    // Six calls, six attempts: a loader that answers false leaves the library unloaded for the
    // next caller.
    require(loadAttempts == static_cast<int>(calls.size()), "each call tried to load");
    require(requestedName == "kaEdgeProvider125.dll", "the plug-in's fixed file name was asked for");

    // Once it can be loaded, it loads once.
    failing = false;
    const EdgeProvider& fallback = vela::edge_provider::defaultEdgeProvider();
    // The seventh attempt is the one that succeeds, and the count must stay at 7 through the calls
    // that follow.
    require(loadAttempts == static_cast<int>(calls.size()) + 1, "one more attempt loaded it");
    require(&vela::edge_provider::defaultEdgeProvider() == &fallback, "the same default provider");
    vela::edge_provider::registerEdgeProvider(&quiet);
    // The provider is a local variable, so it is taken out again before it goes out of scope.
    vela::edge_provider::unregisterEdgeProvider(&quiet);
    require(loadAttempts == static_cast<int>(calls.size()) + 1, "nothing was loaded again");
}

TEST(EdgeProvidersFreshProcess, AMissingPlugInIsReportedAtEveryCallUntilItLoads) { EXPECT_IN_FRESH_PROCESS(aMissingPlugInIsReportedAtEveryCallUntilItLoads()); }

// The counterpart of the failing loader: here the answer is true but no plug-in is there to make a
// manager. All three calls report the same error, yet only the first reaches the loader.
void aPlugInThatMakesNoManagerIsReportedAsNotLoaded() {
    vela::edge_provider::setEdgeProviderLoader(&countingLoader);
    pretending = true;
    for (int call = 0; call < 3; ++call)
        requireReport([] { vela::edge_provider::defaultEdgeProvider(); }, 51, kUnableToLoad);
    // The library counts as loaded: loading it again would change
    // nothing.
    require(loadAttempts == 1, "loaded once");
}

TEST(EdgeProvidersFreshProcess, APlugInThatMakesNoManagerIsReportedAsNotLoaded) { EXPECT_IN_FRESH_PROCESS(aPlugInThatMakesNoManagerIsReportedAsNotLoaded()); }

// A loader that throws the first time it is called, and then loads.
std::atomic<int> throwingLoads{0};

bool throwingOnceLoader(const char* fileName, std::string* diagnostic) {
    // The increment comes first, so call 1 throws and call 2 goes on to the platform loader.
    if (++throwingLoads == 1) throw std::runtime_error("the loader gave up");
    return vela::platform::loadLibrary(fileName, diagnostic);
}

void aLoadThatThrowsIsTriedAgain() {
    vela::edge_provider::setEdgeProviderLoader(&throwingOnceLoader);
    bool thrown = false;
    try {
        vela::edge_provider::defaultEdgeProvider();
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    require(thrown, "the loader's exception passed on");
    // Not loaded, and not loading either: the next call loads.
    vela::edge_provider::defaultEdgeProvider();
    // One attempt that threw and one that loaded.
    require(throwingLoads == 2, "the next call tried again");
    require(isMapped("libkaEdgeProvider125.so"), "the plug-in is mapped");
}

TEST(EdgeProvidersFreshProcess, ALoadThatThrowsIsTriedAgain) { EXPECT_IN_FRESH_PROCESS(aLoadThatThrowsIsTriedAgain()); }

void objectEdgesLoadThePlugInOnFirstUseFromNextToTheLibrary() {
    vela::edge_provider::setEdgeProviderLoader(&countingLoader);
    const std::string name = uniqueName("Person");
    // The attribute refers to the class by name, here its own, so one Person can know another.
    const Class person = activateClass(name, {{"knows", referenceTo(name)}});
    require(!isMapped("libkaEdgeProvider125.so"), "not mapped at start");

    // Many threads make the first demand at once, each with objects of its
    // own; one of them loads.
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            const Attribute knows = person.lookupAttribute("knows");
            Object alice = vela::data::createTransientObject(person);
            Object bob = vela::data::createTransientObject(person);
            // Gives each thread exactly one edge, from its alice to its bob, so eight threads add
            // up to 8 in found.
            Access::get<vela::data::Reference>(alice["knows"]).set(bob, true);
            Sequence edges = alice.edges(knows, Class(), Class(), false);
            while (edges.next()) {
                const Edge edge = Access::get<Edge>(edges.current());
                if (edge.from().adaptor() == alice.adaptor() && edge.to().adaptor() == bob.adaptor()) ++found;
            }
        });
    // The counts are read only after all threads have ended.
    for (std::thread& thread : threads) thread.join();
    require(loadAttempts == 1, "loaded exactly once");
    require(found == 8, "every thread found its edge");
    require(isMapped("libkaEdgeProvider125.so"), "the plug-in is mapped");
    // Two libraries that were both unmapped would compare equal as empty folders; the check just
    // above rules that out for the plug-in.
    require(mappedFrom("libkaEdgeProvider125.so") == mappedFrom("libkaData125.so"), "from next to the library");
}

TEST(EdgeProvidersFreshProcess, ObjectEdgesLoadThePlugInOnFirstUseFromNextToTheLibrary) { EXPECT_IN_FRESH_PROCESS(objectEdgesLoadThePlugInOnFirstUseFromNextToTheLibrary()); }

TEST(EdgeProvider, CopiesShareTheClassAndTheAttribute) {
    const Class person = activateClass(uniqueName("Person"), {{"n", int32()}, {"m", int32()}});
    const Attribute n = person.lookupAttribute("n");
    // The baselines already include the handles person and n, so the checks below measure only
    // what the providers add.
    const int classReferences = person.adaptor()->referenceCount();
    const int attributeReferences = n.adaptor()->referenceCount();
    {
        QuietProvider provider(person, n);
        QuietProvider copy(provider);
        EXPECT_EQ(copy.sourceClass().adaptor(), person.adaptor());
        EXPECT_EQ(copy.sourceClass().adaptor(), provider.sourceClass().adaptor());
        EXPECT_EQ(copy.sourceAttribute().adaptor(), n.adaptor());
        // One reference for the provider and one for its copy.
        EXPECT_EQ(person.adaptor()->referenceCount(), classReferences + 2);
        EXPECT_EQ(n.adaptor()->referenceCount(), attributeReferences + 2);

        QuietProvider other(Class(), person.lookupAttribute("m"));
        // The assignment must let go of the attribute m and take a share in person and n, which
        // makes three holders.
        other = provider;
        EXPECT_EQ(other.sourceAttribute().adaptor(), n.adaptor());
        // Self-assignment must leave the counts as they were, at three above the baseline.
        other = other;
        EXPECT_EQ(person.adaptor()->referenceCount(), classReferences + 3);
        EXPECT_EQ(n.adaptor()->referenceCount(), attributeReferences + 3);
    }
    // All three providers are gone here, so each must have given back exactly what it took.
    EXPECT_EQ(person.adaptor()->referenceCount(), classReferences);
    EXPECT_EQ(n.adaptor()->referenceCount(), attributeReferences);
}

}  // namespace
