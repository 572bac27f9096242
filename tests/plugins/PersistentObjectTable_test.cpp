#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "data_store/StoreTestSupport.h"
#include "plugins/persistent_data_store/PersistentObjectTable.h"

using store_test::FakeObject;
using vela::persistent_data_store::PersistentObjectTable;

namespace {

// The table hands out only objects that somebody holds: each fake is held.
using Held = boost::intrusive_ptr<FakeObject>;
Held held() { return Held(new FakeObject()); }

TEST(PersistentObjectTable, NumbersObjectsFromOneInTheOrderTheyArrive) {
    PersistentObjectTable table;
    const Held first = held(), second = held();
    EXPECT_EQ(table.add(first.get(), "a.B").toString(), "#0-0-0-1");
    EXPECT_EQ(table.add(second.get(), "a.B").toString(), "#0-0-0-2");
    EXPECT_EQ(table.find(kaId(0, 0, 0, 1)).get(), first.get());
    EXPECT_EQ(table.find(kaId(0, 0, 0, 2)).get(), second.get());
    EXPECT_EQ(table.identifierOf(second.get()), kaId(0, 0, 0, 2));
}

TEST(PersistentObjectTable, ObjectEnteredTwiceKeepsItsIdentifier) {
    PersistentObjectTable table;
    FakeObject object;
    const kaId id = table.add(&object, "a.B");
    EXPECT_EQ(table.add(&object, "a.B"), id);
    EXPECT_EQ(table.size(), 1u);
}

TEST(PersistentObjectTable, RemovedObjectIsForgottenAndItsIdentifierNotGivenAgain) {
    PersistentObjectTable table;
    const Held first = held(), second = held();
    const kaId id = table.add(first.get(), "a.B");
    EXPECT_TRUE(table.remove(first.get()));
    EXPECT_FALSE(table.remove(first.get()));
    EXPECT_EQ(table.find(id), nullptr);
    EXPECT_TRUE(table.identifierOf(first.get()).isNull());
    EXPECT_EQ(table.add(second.get(), "a.B").toString(), "#0-0-0-2");
}

TEST(PersistentObjectTable, UnknownObjectsAndIdentifiersFindNothing) {
    PersistentObjectTable table;
    FakeObject object;
    EXPECT_EQ(table.find(kaId()), nullptr);
    EXPECT_EQ(table.find(kaId(0, 0, 0, 5)), nullptr);
    EXPECT_TRUE(table.identifierOf(&object).isNull());
    EXPECT_TRUE(table.identifiersOfClass("a.B").empty());
}

TEST(PersistentObjectTable, ScanByClassGivesThatClassesObjectsInArrivalOrder) {
    PersistentObjectTable table;
    FakeObject a1, b1, a2;
    const kaId first = table.add(&a1, "a.A");
    table.add(&b1, "a.B");
    const kaId second = table.add(&a2, "a.A");
    EXPECT_EQ(table.identifiersOfClass("a.A"), (std::vector<kaId>{first, second}));
    EXPECT_EQ(table.identifiersOfClass("a.B").size(), 1u);
    EXPECT_TRUE(table.identifiersOfClass("a.a").empty());
}

}  // namespace

namespace {

// An object whose last reference has gone is being destroyed: a look-up must
// not revive it (its destruction would go on under the new holder), and the
// releasing thread destroys it only when it is still unreferenced.
TEST(PersistentObjectTable, AnUnreferencedObjectIsGoneAndRetiredOnlyWhileUnreferenced) {
    PersistentObjectTable table;
    FakeObject dying;  // count zero, as between its last release and its destruction
    const kaId id = table.add(&dying, "a.B");
    EXPECT_EQ(table.find(id), nullptr);
    EXPECT_EQ(dying.referenceCount(), 0);

    const Held alive = held();
    const kaId aliveId = table.add(alive.get(), "a.B");
    {
        const boost::intrusive_ptr<vela::data_adaptor::Object> found = table.find(aliveId);
        EXPECT_EQ(found.get(), alive.get());
        EXPECT_EQ(alive->referenceCount(), 2);
        EXPECT_FALSE(table.retire(alive.get()));  // still held: not to be destroyed
    }
    EXPECT_EQ(table.find(aliveId).get(), alive.get());

    EXPECT_TRUE(table.retire(&dying));
    EXPECT_TRUE(table.identifierOf(&dying).isNull());
    EXPECT_EQ(table.find(id), nullptr);
}

}  // namespace

namespace {

// A store that destroys its objects as the stand-in store does: only when
// the table, under its lock, finds them still unreferenced.
class RetiringStore : public store_test::CountingStore {
public:
    explicit RetiringStore(PersistentObjectTable& table) : CountingStore("Retiring"), table_(table) {}
    void release(vela::data_adaptor::Adaptor* adaptor) const override {
        const auto* object = static_cast<const vela::data_adaptor::Object*>(adaptor);
        if (!table_.retire(object)) return;
        ++destroyed;
        delete adaptor;
    }
    mutable std::atomic<int> destroyed{0};

private:
    PersistentObjectTable& table_;
};

// An object that a store has made and not yet handed to its first holder
// has no references. A look-up on another thread at that moment must leave
// its count alone: were it to take a reference and give it back without
// disposal, a first holder that came and went in between would leave the
// object unreferenced and never destroyed.
TEST(PersistentObjectTable, ALookUpLeavesTheCountOfAnObjectNotYetHeldAlone) {
    PersistentObjectTable table;
    RetiringStore store(table);
    constexpr int Rounds = 2000000;  // the race is rare: a few per million rounds
    std::atomic<unsigned long long> current{0};
    std::atomic<bool> done{false};
    std::thread looker([&] {
        while (!done.load(std::memory_order_relaxed)) {
            const unsigned long long number = current.load();
            if (number != 0) table.find(kaId::fromValue(number));
        }
    });
    for (int round = 0; round < Rounds; ++round) {
        auto* object = new FakeObject(&store);
        const kaId id = table.add(object, "a.B");
        current = id.value();
        // Room for the looker to reach the object first.
        for (int wait = round % 64; wait > 0; --wait) current.load();
        // The first holder comes and goes: the object is destroyed, by this
        // thread or by the looker if it held it last.
        { const Held holder(object); }
        current = 0;
        while (table.find(id) != nullptr) std::this_thread::yield();  // the looker's hold ends
    }
    done = true;
    looker.join();
    EXPECT_EQ(store.destroyed.load(), Rounds);
    EXPECT_EQ(table.size(), 0u);
}

// The same for the walk over every live object (a flush or a rollback on
// another thread): it too must leave an unreferenced object's count alone.
TEST(PersistentObjectTable, TheWalkOverLiveObjectsLeavesTheCountOfAnObjectNotYetHeldAlone) {
    PersistentObjectTable table;
    RetiringStore store(table);
    constexpr int Rounds = 500000;  // enough to fail nearly every run without the mend
    std::atomic<bool> present{false};
    std::atomic<bool> done{false};
    std::thread walker([&] {
        while (!done.load(std::memory_order_relaxed))
            if (present.load()) table.liveObjects();
    });
    for (int round = 0; round < Rounds; ++round) {
        auto* object = new FakeObject(&store);
        const kaId id = table.add(object, "a.B");
        present = true;
        for (int wait = round % 64; wait > 0; --wait) present.load();
        { const Held holder(object); }
        present = false;
        while (table.find(id) != nullptr) std::this_thread::yield();
    }
    done = true;
    walker.join();
    EXPECT_EQ(store.destroyed.load(), Rounds);
    EXPECT_EQ(table.size(), 0u);
}

}  // namespace
