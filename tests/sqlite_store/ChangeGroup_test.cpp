// Change groups of the SQLite store: a committed group is there for the
// next process, a rolled-back one (by rollback() or by the destructor) is
// not, and the objects held in memory follow: those made in the group are
// deleted, the others read their committed values back. Groups nest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/Error.h"

using namespace store_file_test;
using object_test::Access;
using object_test::raised;
using object_test::write;
using store_test::require;
using vela::data::Class;
using vela::data::Object;
using vela::data_store::ChangeGroup;

namespace {

Class groupClass() {
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    if (Class found = provider->lookupClass("grouped.G", false)) return found;
    return activatePersistent(vela::data::ClassBuilder("grouped.G")
                                  .addAttribute("n", object_test::int32())
                                  .addAttribute("name", standard<vela::data::Utf8String>())
                                  .build());
}

std::vector<int> scannedNumbers() {
    std::vector<int> numbers;
    vela::data::Sequence scan = vela::data::createScanSequence(0, "grouped.G");
    while (scan.next()) numbers.push_back(Access::get<int>(Access::get<Object>(scan.current())["n"]));
    return numbers;
}

Object make(const Class& theClass, int n) {
    Object made = vela::data::createPersistentObject(theClass);
    write(made["n"], n);
    Access::get<vela::data::Utf8String>(made["name"]).set(("object " + std::to_string(n)).c_str());
    return made;
}

void groupsInOneProcess() {
    const Class g = groupClass();
    std::vector<Object> kept;
    {
        ChangeGroup group;
        for (int n = 1; n <= 3; ++n) kept.push_back(make(g, n));
        group.commit();
        require(!group.isOpen(), "a committed group has ended");
        require(raised([&] { group.commit(); }) ==
                    "36: The change group has ended: commit.",
                "a second commit reports");
    }
    require(scannedNumbers() == (std::vector<int>{1, 2, 3}), "committed objects are there");

    const kaId second = vela::data::oidFor(kept[1]);
    Object madeInGroup;
    {
        ChangeGroup group;
        madeInGroup = make(g, 4);
        write(kept[0]["n"], 99);
        Access::get<vela::data::Utf8String>(kept[0]["name"]).set("renamed");
        kept[1].deleteObject();
        require(scannedNumbers() == (std::vector<int>{99, 3, 4}), "the group sees its own changes");
        group.rollback();
    }
    require(scannedNumbers() == (std::vector<int>{1, 2, 3}), "a rolled-back group leaves nothing");
    require(Access::get<int>(kept[0]["n"]) == 1, "a held object reads its committed value back");
    require(std::string(Access::get<vela::data::Utf8String>(kept[0]["name"]).get()) == "object 1",
            "its string too");
    require(raised([&] { Access::get<int>(madeInGroup["n"]); }) == "32: Object has been deleted.",
            "an object made in the group is deleted");
    require(static_cast<bool>(vela::data::objectFor(second, false)), "an object deleted in the group is back");

    // The destructor rolls back; an inner group's roll-back undoes only its own.
    {
        ChangeGroup dropped;
        make(g, 5);
    }
    {
        ChangeGroup outer;
        // Held across the inner group: its roll-back leaves the outer
        // group's object as it is.
        Object six = make(g, 6);
        {
            ChangeGroup inner;
            make(g, 7);
            inner.rollback();
        }
        require(Access::get<int>(six["n"]) == 6 &&
                    std::string(Access::get<vela::data::Utf8String>(six["name"]).get()) == "object 6",
                "the outer group's object is kept");
        // A change the outer group made to a held object before an inner
        // group began outlives the inner group's roll-back.
        write(kept[2]["n"], 33);
        {
            ChangeGroup inner;
            write(kept[2]["n"], 34);
        }
        require(Access::get<int>(kept[2]["n"]) == 33, "the outer group's change is kept");
        write(kept[2]["n"], 3);
        {
            ChangeGroup inner;
            make(g, 8);
            inner.commit();
        }
        outer.commit();
    }
    require(scannedNumbers() == (std::vector<int>{1, 2, 3, 6, 8}), "nested groups");

    // A store that cannot group changes says so.
    require(raised([] { ChangeGroup transient(vela::data_store::DataStoreAdaptor::transientDataStore()); }) ==
                "36: the data store \"Transient\" does not group changes: store.",
            "the transient store groups nothing");
}

void committedGroupsOutliveTheProcess() {
    groupClass();
    require(scannedNumbers() == (std::vector<int>{1, 2, 3, 6, 8}), "what was committed, nothing else");
}

TEST(ChangeGroup, CommittedChangesStayRolledBackOnesLeaveNothingAndHeldObjectsFollow) {
    const TestStoreFile file("groups");
    EXPECT_IN_FRESH_PROCESS(groupsInOneProcess());
    EXPECT_IN_FRESH_PROCESS(committedGroupsOutliveTheProcess());
}

}  // namespace
