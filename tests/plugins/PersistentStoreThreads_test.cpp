// Threads that share persistent objects only through their identifiers:
// one makes objects and drops each at once, one scans their class, one looks
// them up by kaId. Each thread has its own handles; only the store's table
// is shared. Run under the sanitizers, a lookup that revived an object being
// destroyed shows as a use after free.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/KaId.h"

using namespace object_test;
using vela::data::Class;
using vela::data::Object;
using vela::data::Sequence;

namespace {

TEST(PersistentStoreThreads, ObjectsFoundByIdentifierWhileTheirMakerDropsThemStayWhole) {
    const std::string className = uniqueName("Shared");
    const Class shared = activateClass(className, {{"n", int32()}});
    // The first identifier the objects below will get, or near it.
    const unsigned long long firstId = vela::data::oidFor(vela::data::createPersistentObject(shared)).value() + 1;
    constexpr int Count = 3000;
    std::atomic<bool> making{true};
    std::atomic<long> seen{0};

    std::thread maker([&, ownClass = shared] {
        // Only the objects are shared, not their values: nothing writes
        // into them.
        for (int i = 0; i < Count; ++i) vela::data::createPersistentObject(ownClass);
        making = false;
    });
    std::thread scanner([&] {
        while (making) {
            Sequence scan = vela::data::createScanSequence(0, className.c_str());
            while (scan.next()) {
                Object object = Access::get<Object>(scan.current());
                if (object) {
                    EXPECT_EQ(Access::get<int>(object["n"]), 0);
                    ++seen;
                }
            }
        }
    });
    std::thread finder([&] {
        while (making) {
            for (unsigned long long id = firstId; id < firstId + Count; ++id) {
                const Object found = vela::data::objectFor(kaId::fromValue(id), false);
                if (found) {
                    EXPECT_EQ(vela::data::oidFor(found).value(), id);
                    ++seen;
                }
            }
        }
    });
    maker.join();
    scanner.join();
    finder.join();

    // Every object was dropped at once by its maker: none is left to find.
    Sequence scan = vela::data::createScanSequence(0, className.c_str());
    EXPECT_FALSE(scan.next());
    for (unsigned long long id = firstId; id < firstId + Count; ++id)
        EXPECT_FALSE(vela::data::objectFor(kaId::fromValue(id), false)) << id;
    RecordProperty("objectsSeenAliveByTheOtherThreads", static_cast<int>(seen.load()));
}

}  // namespace
