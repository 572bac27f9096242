#include <gtest/gtest.h>

#include <vector>

#include "data_store/StoreTestSupport.h"
#include "plugins/persistent_data_store/PersistentObjectTable.h"

using store_test::FakeObject;
using vela::persistent_data_store::PersistentObjectTable;

namespace {

TEST(PersistentObjectTable, NumbersObjectsFromOneInTheOrderTheyArrive) {
    PersistentObjectTable table;
    FakeObject first, second;
    EXPECT_EQ(table.add(&first, "a.B").toString(), "#0-0-0-1");
    EXPECT_EQ(table.add(&second, "a.B").toString(), "#0-0-0-2");
    EXPECT_EQ(table.find(kaId(0, 0, 0, 1)), &first);
    EXPECT_EQ(table.find(kaId(0, 0, 0, 2)), &second);
    EXPECT_EQ(table.identifierOf(&second), kaId(0, 0, 0, 2));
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
    FakeObject first, second;
    const kaId id = table.add(&first, "a.B");
    EXPECT_TRUE(table.remove(&first));
    EXPECT_FALSE(table.remove(&first));
    EXPECT_EQ(table.find(id), nullptr);
    EXPECT_TRUE(table.identifierOf(&first).isNull());
    EXPECT_EQ(table.add(&second, "a.B").toString(), "#0-0-0-2");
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
