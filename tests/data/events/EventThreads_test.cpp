// Registration against delivery on several threads: threads that make
// persistent objects and write into them while other threads register,
// unregister and destroy listeners. Under the sanitizers a registry read
// while it changes, or a destroyed listener still called, shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/events/EventTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/FactoryAdaptors.h"
#include "vela/platform/KaId.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using event_test::Recorder;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Object;

namespace {

// What each thread of the crossed deliveries below is.
enum class Role { Other, Creator, Writer };
thread_local Role role = Role::Other;

// A listener whose two events run the given steps.
struct Crossing : vela::data::ObjectEventListener {
    ~Crossing() override { vela::data::unregisterObjectEventListener(this); }
    void onObjectCreated(vela::data_adaptor::Object*) override { created(); }
    void onAttributeValueChanging(vela::data_adaptor::Object*, vela::data_adaptor::Attribute*,
                                  vela::data::Variable&) override {
        changing();
    }
    std::function<void()> created = [] {};
    std::function<void()> changing = [] {};
};

// One thread is inside a create listener that writes an attribute, another
// inside a pre-change listener that creates an object, and a registration
// waits on each of the two registries. Each delivering thread then asks for
// the registry the other holds; a waiting registration must not keep it out.
void crossDeliveriesWithWaitingRegistrations() {
    alarm(10);  // a deadlock ends the process
    const Class watched = activateClass(uniqueName("Crossed"), {{"a", int32()}});
    const Attribute a = watched.lookupAttribute("a");
    Object creatorsTarget = vela::data::createPersistentObject(watched);
    Object writersTarget = vela::data::createPersistentObject(watched);

    std::atomic<int> inside{0};
    std::atomic<bool> go{false};
    const auto arriveAndWait = [&] {
        ++inside;
        while (!go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    Crossing creation, change;
    bool creatorActed = false, writerActed = false;
    creation.created = [&] {
        if (role != Role::Creator || creatorActed) return;
        creatorActed = true;
        arriveAndWait();
        write(creatorsTarget["a"], 1);  // the pre-change registry
    };
    change.changing = [&] {
        if (role != Role::Writer || writerActed) return;
        writerActed = true;
        arriveAndWait();
        vela::data::createPersistentObject(watched);  // the create registry
    };
    vela::data::registerForObjectCreateEvents(&creation, watched);
    vela::data::registerForObjectPreChangeEvents(&change, a);

    std::thread creator([&] {
        role = Role::Creator;
        vela::data::createPersistentObject(watched);
    });
    std::thread writer([&] {
        role = Role::Writer;
        write(writersTarget["a"], 2);
    });
    while (inside.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread createRegistration([&] {
        Crossing late;
        vela::data::registerForObjectCreateEvents(&late, watched);
    });
    std::thread changeRegistration([&] {
        Crossing late;
        vela::data::registerForObjectPreChangeEvents(&late, a);
    });
    // Long enough for both registrations to be waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    go = true;
    for (std::thread* thread : {&creator, &writer, &createRegistration, &changeRegistration}) thread->join();
    std::_Exit(creatorActed && writerActed ? 0 : 1);
}

TEST(EventThreads, ListenersRaisingEachOthersEventsDoNotDeadlockWithWaitingRegistrations) {
    EXPECT_EXIT(crossDeliveriesWithWaitingRegistrations(), ::testing::ExitedWithCode(0), "");
}

// A create listener that calls into the store lets the store give up the
// new object it handed out; another thread may find the object by its
// identifier meanwhile. When that thread lets go of it after the listeners
// but before the maker has taken the object, the object must live on for
// the maker.
TEST(EventThreads, AnObjectFoundElsewhereDuringItsCreationOutlivesThatHold) {
    const Class made = activateClass(uniqueName("Found"), {{"n", int32()}});
    std::atomic<unsigned long long> published{0};
    std::atomic<int> step{0};  // 1: found elsewhere, 2: back with its maker, 3: let go elsewhere
    std::atomic<bool> stillThere{false};
    struct Looking : vela::data::ObjectEventListener {
        ~Looking() override { vela::data::unregisterObjectEventListener(this); }
        void onObjectCreated(vela::data_adaptor::Object* object) override {
            vela::data::objectFor(kaId(), false);  // any call into the store
            published->store(vela::data::oidFor(Object(object)).value());
            while (step->load() == 0) std::this_thread::yield();
        }
        std::atomic<unsigned long long>* published = nullptr;
        std::atomic<int>* step = nullptr;
    } looking;
    looking.published = &published;
    looking.step = &step;
    vela::data::registerForObjectCreateEvents(&looking, made);

    std::thread finder([&] {
        while (published.load() == 0) std::this_thread::yield();
        const kaId id = kaId::fromValue(published.load());
        Object found = vela::data::objectFor(id, false);
        step = found ? 1 : -1;
        while (step.load() == 1) std::this_thread::yield();
        found = Object();
        vela::data::objectFor(kaId(), false);  // the store lets go of it here too
        stillThere = static_cast<bool>(vela::data::objectFor(id, false));
        vela::data::objectFor(kaId(), false);
        step = 3;
    });
    vela::data_adaptor::Object* const object = vela::data_store::details::createPersistentObject(made, nullptr);
    if (step.load() == 1) step = 2;
    while (step.load() == 2) std::this_thread::yield();
    finder.join();
    vela::data::unregisterObjectEventListener(&looking);
    ASSERT_EQ(step.load(), 3) << "the other thread did not find the new object";
    // Not taken into a handle otherwise: it would be freed memory.
    ASSERT_TRUE(stillThere.load()) << "the object was destroyed before its maker took it";
    Object mine(object);
    EXPECT_EQ(Access::get<int>(mine["n"]), 0);
}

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
