// Registration against delivery on several threads: threads that make
// persistent objects and write into them while other threads register,
// unregister and destroy listeners. Under the sanitizers a registry read
// while it changes, or a destroyed listener still called, shows.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/events/EventTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using event_test::Recorder;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Object;

namespace {

TEST(EventThreads, RegistrationAndDeliveryRunSideBySide) {
    const std::string base = uniqueName("Base");
    const Class baseClass = activateClass(base, {{"n", int32()}});
    const Class derived = activateClass(uniqueName("Derived"), {{"m", int32()}}, base.c_str());
    constexpr int Rounds = 300;

    // Heard by every delivery from start to end: the count is exact.
    Recorder steady;
    vela::data::registerForObjectCreateEvents(&steady, baseClass);
    vela::data::registerForObjectPostChangeEvents(&steady, derived.lookupAttribute("m"));

    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, ownClass = derived] {
            for (int i = 0; i < Rounds; ++i) {
                Object made = vela::data::createPersistentObject(ownClass);
                write(made["m"], i);
                made.deleteObject();
            }
            ++finished;
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, ownBase = baseClass, ownDerived = derived] {
            const Attribute m = ownDerived.lookupAttribute("m");
            while (finished.load() < 2) {
                Recorder passing;
                vela::data::registerForObjectCreateEvents(&passing, ownBase);
                vela::data::registerForObjectDeleteEvents(&passing, ownDerived);
                vela::data::registerForObjectPreChangeEvents(&passing, m);
                std::this_thread::yield();
                // Destroying the listener takes it out of every registry.
            }
        });
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(steady.count(), 2u * 2u * Rounds);  // one creation and one change per round
}

}  // namespace
