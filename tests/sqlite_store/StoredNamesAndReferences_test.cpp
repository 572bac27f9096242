// Names of classes and attributes that SQL would misread unless quoted, and
// references from objects of the store file to objects that live in memory
// only.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/Error.h"

using namespace store_file_test;
using object_test::Access;
using object_test::write;
using store_test::require;
using vela::data::Class;
using vela::data::Object;
using vela::schema_provider::SchemaProvider;

namespace {

// Class names that are table names, attribute names that are column names.
const std::vector<std::string>& classNames() {
    // Each name would break SQL that is put together carelessly. The double quote ends a quoted
    // identifier early, "semi;colon)--" closes a statement and turns the rest into a comment, and
    // SQLite reserves table names that begin with "sqlite_". The last name is 6 + 490 = 496
    // characters long.
    static const std::vector<std::string> names{
        "names.quote\"d", "names.[bracketed]", "names.with space", "names.semi;colon)--",
        "sqlite_names.Reserved", "names." + std::string(490, 'L'),
    };
    return names;
}

const std::vector<std::string>& attributeNames() {
    // The writer and the reader both compare against the literal "two words" to find the text
    // attribute, so its spelling must change in all three places together. "h#sh#7" ends the way a
    // column name does ("n#1" in the test of the spoilt row).
    static const std::vector<std::string> names{
        "a\"b", "[x]", "two words", "h#sh#7", "`tick`", std::string(490, 'a'),
    };
    return names;
}

void makeObjectsOfOddNames() {
    for (const std::string& name : classNames()) {
        vela::data::ClassBuilder builder(name.c_str());
        for (const std::string& attribute : attributeNames())
            builder.addAttribute(attribute.c_str(), attribute == "two words"
                                                        ? standard<vela::data::Utf8String>()
                                                        : object_test::int32());
        Class made = activatePersistent(builder.build());
        Object object = vela::data::createPersistentObject(made);
        // The count starts again for each class and also advances over the text attribute, so the
        // six attributes get 1, 2, text, 4, 5, 6. The reader counts the same way, and a swapped
        // column shows as a wrong number.
        int value = 1;
        for (const std::string& attribute : attributeNames()) {
            // The text holds an apostrophe, double quotes and the class's own name, so a row that
            // landed in another class's table would not read back as expected.
            if (attribute == "two words")
                Access::get<vela::data::Utf8String>(object[attribute.c_str()]).set(("it's \"" + name + "\"").c_str());
            else
                write(object[attribute.c_str()], value);
            ++value;
        }
    }
}

void readObjectsOfOddNames() {
    for (const std::string& name : classNames()) {
        // This step activates no class itself, so a lookup that succeeds has found the definition
        // that the other process left in the store.
        require(static_cast<bool>(SchemaProvider::defaultPersistentProvider()->lookupClass(name.c_str(), false)),
                name.c_str());
        vela::data::Sequence scan = vela::data::createScanSequence(0, name.c_str());
        int found = 0;
        while (scan.next()) {
            Object object = Access::get<Object>(scan.current());
            int value = 1;
            for (const std::string& attribute : attributeNames()) {
                if (attribute == "two words")
                    require(std::string(Access::get<vela::data::Utf8String>(object[attribute.c_str()]).get()) ==
                                "it's \"" + name + "\"",
                            "the text reads back");
                else
                    require(Access::get<int>(object[attribute.c_str()]) == value, attribute.c_str());
                ++value;
            }
            ++found;
        }
        // One object was made per class: zero means that it was lost, and more than one that
        // classes of similar names share their rows.
        require(found == 1, name.c_str());
    }
}

// The store must be named before the first step. The starting process creates it and owns it; a
// fresh process finds its address in the environment, leaves owner_ false, and so does not remove
// on its way out what the second step still has to read.
TEST(StoredNames, ClassAndAttributeNamesOfEveryShapeKeepTheirObjects) {
    const TestStoreFile file("oddNames");
    EXPECT_IN_FRESH_PROCESS(makeObjectsOfOddNames());
    EXPECT_IN_FRESH_PROCESS(readObjectsOfOddNames());
}

// An object kept in memory only is gone when its process ends, and its
// number is another memory object's in the next process: an object of the
// file, itself or through an object it embeds, cannot refer to one.
void aReferenceToAMemoryObjectIsRefused() {
    // This class goes through activateClass and not activatePersistent, and that decides where its
    // objects live: createPersistentObject is called alike for both kinds below.
    Class memoryOnly = object_test::activateClass("refs.Memory", {{"n", object_test::int32()}});
    activatePersistent(vela::data::ClassBuilder("refs.Inner")
                           .addAttribute("other", object_test::referenceTo("refs.Memory"))
                           .build());
    // "other" tries the refusal directly and "inner" tries it through an embedded object, while
    // "stored" takes a reference that must be accepted. The next process tells the two objects of
    // this class apart by "n": 7 for the target, 1 for the holder.
    Class stored = activatePersistent(vela::data::ClassBuilder("refs.Stored")
                                          .addAttribute("n", object_test::int32())
                                          .addAttribute("other", object_test::referenceTo("refs.Memory"))
                                          .addAttribute("stored", object_test::referenceTo("refs.Stored"))
                                          .addAttribute("inner", object_test::embedded("refs.Inner"))
                                          .build());
    Object target = vela::data::createPersistentObject(stored);
    write(target["n"], 7);
    Object holder = vela::data::createPersistentObject(stored);
    write(holder["n"], 1);
    Access::get<vela::data::Reference>(holder["stored"]).set(target, true);
    Object inMemory = vela::data::createPersistentObject(memoryOnly);

    // raised gives the error's text, or "no error" when the call goes through. The search then
    // fails as well, and require is handed the text that came instead.
    const std::string refused = object_test::raised(
        [&] { Access::get<vela::data::Reference>(holder["other"]).set(inMemory, true); });
    require(refused.find("cannot refer to an object kept in memory only") != std::string::npos, refused.c_str());
    // A refusal must leave the attribute as it was. This checks it in the writing process; the
    // next step checks what reached the store.
    require(!Access::get<vela::data::Reference>(holder["other"]).isValid(), "the reference stays empty");

    Object inner = Access::get<Object>(holder["inner"]);
    // The embedded object is kept with its stored holder, so a reference set through it needs the
    // same refusal as one set on the holder itself.
    const std::string alsoRefused =
        object_test::raised([&] { Access::get<vela::data::Reference>(inner["other"]).set(inMemory, true); });
    require(alsoRefused.find("cannot refer to an object kept in memory only") != std::string::npos,
            alsoRefused.c_str());

    // Memory objects may refer to each other as before.
    Object otherInMemory = vela::data::createPersistentObject(
        object_test::activateClass("refs.MemoryToo", {{"other", object_test::referenceTo("refs.Memory")}}));
    Access::get<vela::data::Reference>(otherInMemory["other"]).set(inMemory, true);
    require(vela::data::oidFor(Access::get<vela::data::Reference>(otherInMemory["other"]).referencedObject()) ==
                vela::data::oidFor(inMemory),
            "a memory object refers to another");
}

// The memory object is not read, but it has to exist before the scan. Had a refused reference been
// written as a bare number, that number could now find this object, and isValid would be true
// where the checks expect an empty reference.
void theStoredReferenceIsTheOneKept() {
    // A memory object of this process takes the first memory number again.
    Object inMemory = vela::data::createPersistentObject(
        object_test::activateClass("refs.Memory", {{"n", object_test::int32()}}));
    vela::data::Sequence scan = vela::data::createScanSequence(0, "refs.Stored");
    int found = 0;
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        // The scan also meets the target, whose "n" is 7. Skipping it leaves the holder, so found
        // must end at 1.
        if (Access::get<int>(object["n"]) != 1) continue;
        require(!Access::get<vela::data::Reference>(object["other"]).isValid(),
                "the refused reference was not written");
        Object target = Access::get<vela::data::Reference>(object["stored"]).referencedObject();
        require(Access::get<int>(target["n"]) == 7, "a reference to a stored object is kept");
        Object inner = Access::get<Object>(object["inner"]);
        require(!Access::get<vela::data::Reference>(inner["other"]).isValid(), "the embedded one refers to nothing");
        ++found;
    }
    require(found == 1, "the holder is kept");
}

TEST(StoredReferences, AnObjectOfTheFileCannotReferToAnObjectKeptInMemoryOnly) {
    const TestStoreFile file("memoryReference");
    EXPECT_IN_FRESH_PROCESS(aReferenceToAMemoryObjectIsRefused());
    EXPECT_IN_FRESH_PROCESS(theStoredReferenceIsTheOneKept());
}

// A reference to an object deleted in this process resolves to nothing at
// once, whether the deleted object is still held or not, and in the next
// process too.
void referencesToDeletedObjectsFindNothing() {
    // Two pairs are built, 1 referring to 2 and 3 to 4. Object 2 is deleted while heldTarget still
    // holds it, object 4 after its handle is gone.
    Class stored = activatePersistent(vela::data::ClassBuilder("refs.Chain")
                                          .addAttribute("n", object_test::int32())
                                          .addAttribute("next", object_test::referenceTo("refs.Chain"))
                                          .build());
    Object first = vela::data::createPersistentObject(stored);
    write(first["n"], 1);
    Object heldTarget = vela::data::createPersistentObject(stored);
    write(heldTarget["n"], 2);
    Access::get<vela::data::Reference>(first["next"]).set(heldTarget, true);
    // The kaId is taken before the deletion, since the handle raises an error when it is read
    // afterwards.
    const kaId heldId = vela::data::oidFor(heldTarget);
    {
        // This accessor is fetched before the deletion and asked again after it, while the
        // deletion goes through another handle of the same object. It must not go on answering
        // from what it found earlier.
        vela::data::Reference next = Access::get<vela::data::Reference>(first["next"]);
        require(next.isValid(), "the reference resolves before the deletion");
        Object again = vela::data::objectFor(heldId, false);
        again.deleteObject();
        require(!next.isValid(), "the reference held across the deletion resolves to nothing");
    }
    require(!Access::get<vela::data::Reference>(first["next"]).isValid(), "read again, it resolves to nothing");
    require(!vela::data::objectFor(heldId, false), "its kaId finds nothing");
    // The whole text is compared, with the error's number, so a different error on reading a
    // deleted object fails here too.
    require(object_test::raised([&] { Access::get<int>(heldTarget["n"]); }) == "32: Object has been deleted.",
            "the handle still held sees the deletion");

    Object second = vela::data::createPersistentObject(stored);
    write(second["n"], 3);
    {
        // The inner block ends the life of this handle, so the deletion below has to open the
        // object again from the kaId that the reference gives.
        Object target = vela::data::createPersistentObject(stored);
        write(target["n"], 4);
        Access::get<vela::data::Reference>(second["next"]).set(target, true);
    }
    vela::data::objectFor(vela::data::oidFor(Access::get<vela::data::Reference>(second["next"])), false).deleteObject();
    require(!Access::get<vela::data::Reference>(second["next"]).isValid(), "a target no longer held, deleted");
}

// Objects 1 to 4 were made in that order and 2 and 4 deleted, so the scan must give 1 and then 3;
// the comparison relies on the scan keeping the order of creation. Both survivors referred to a
// deleted object, which is why no "next" may resolve.
void referencesToDeletedObjectsStillFindNothing() {
    vela::data::Sequence scan = vela::data::createScanSequence(0, "refs.Chain");
    std::vector<int> seen;
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        seen.push_back(Access::get<int>(object["n"]));
        require(!Access::get<vela::data::Reference>(object["next"]).isValid(), "no reference resolves");
    }
    require(seen == (std::vector<int>{1, 3}), "the deleted objects are gone");
}

TEST(StoredReferences, AReferenceToADeletedObjectResolvesToNothing) {
    const TestStoreFile file("deletedReference");
    EXPECT_IN_FRESH_PROCESS(referencesToDeletedObjectsFindNothing());
    EXPECT_IN_FRESH_PROCESS(referencesToDeletedObjectsStillFindNothing());
}

// An error inside a group leaves the group usable and loses nothing of it;
// an inner group left by an error rolls back only its own changes.
void errorsInsideGroups() {
    Class kept = activatePersistent(vela::data::ClassBuilder("groups.Kept")
                                        .addAttribute("n", object_test::int32())
                                        .addAttribute("next", object_test::referenceTo("groups.Kept"))
                                        .build());
    // Activating a class with a list of lists must succeed, as nothing here catches an error from
    // it. The refusal is expected later, when an object of the class is created.
    Class unstorable = activatePersistent(vela::data::ClassBuilder("groups.Unstorable")
                                              .addAttribute("grid", object_test::list(object_test::list(object_test::int32())))
                                              .build());
    Object inMemory = vela::data::createPersistentObject(object_test::activateClass("groups.Memory", {}));
    vela::data_store::ChangeGroup outer;
    Object first = vela::data::createPersistentObject(kept);
    write(first["n"], 1);
    require(object_test::raised([&] { vela::data::createPersistentObject(unstorable); }) != "no error",
            "an unstorable object is refused");
    require(object_test::raised([&] { Access::get<vela::data::Reference>(first["next"]).set(inMemory, true); }) !=
                "no error",
            "a reference to a memory object is refused");
    // Creating the unstorable object raises before inner.commit() is reached, so inner is
    // destroyed uncommitted and takes the doomed object and the 10 written to first with it. If
    // the creation went through, the commit would run and the next step would read 10, 2, 3 and
    // not 1, 3.
    try {
        vela::data_store::ChangeGroup inner;
        Object doomed = vela::data::createPersistentObject(kept);
        write(doomed["n"], 2);
        write(first["n"], 10);
        vela::data::createPersistentObject(unstorable);
        inner.commit();
    } catch (const vela::error::Exception&) {
    }
    // Made after the refused calls and the inner rollback, this object shows that outer still
    // takes changes. Its reference leads to first, whose "n" is back at 1.
    Object last = vela::data::createPersistentObject(kept);
    write(last["n"], 3);
    Access::get<vela::data::Reference>(last["next"]).set(first, true);
    outer.commit();
}

void whatTheGroupsKept() {
    vela::data::Sequence scan = vela::data::createScanSequence(0, "groups.Kept");
    std::vector<int> seen;
    while (scan.next()) seen.push_back(Access::get<int>(Access::get<Object>(scan.current())["n"]));
    // The inner group's change of the first object went with it.
    require(seen == (std::vector<int>{1, 3}), "the outer group's objects as it left them, not the inner one's");
}

TEST(StoredReferences, ErrorsInsideGroupsLeaveTheGroupUsable) {
    const TestStoreFile file("groupErrors");
    EXPECT_IN_FRESH_PROCESS(errorsInsideGroups());
    EXPECT_IN_FRESH_PROCESS(whatTheGroupsKept());
}

// A row whose value is of another form than its column's is reported when
// a scan reaches its object, and the scan goes on past it.
void makeThreeAndSpoilTheSecond(const std::string& path) {
    Class scanned = activatePersistent(
        vela::data::ClassBuilder("scan.Spoilt").addAttribute("n", object_test::int32()).build());
    for (int n = 1; n <= 3; ++n) write(vela::data::createPersistentObject(scanned)["n"], n);
    // Eight hexadecimal digits and the closing zero fit in 16 bytes. A class number of 42, for
    // example, would give the table name "scan.Spoilt:0000002A", which needs its double quotes in
    // SQL because of the dot and the colon.
    char number[16];
    std::snprintf(number, sizeof number, "%08X", scanned.classNumber());
    const std::string table = std::string("\"scan.Spoilt:") + number + "\"";
    sqlite3* db = nullptr;
    // The file is opened through SQLite itself, past the store's library, because the int32
    // attribute offers no way to write text into its column.
    require(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "the file opens");
    // Ordering by kaid and skipping one row picks the second object, the one the reader expects to
    // fail between 1 and 3.
    const std::string spoil = "UPDATE " + table + " SET \"n#1\" = 'text' WHERE kaid = (SELECT kaid FROM " + table +
                              " ORDER BY kaid LIMIT 1 OFFSET 1)";
    // An UPDATE that matches no row also returns SQLITE_OK, so the count of changes is needed to
    // show that one row was really spoilt.
    require(sqlite3_exec(db, spoil.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) == 1,
            spoil.c_str());
    sqlite3_close(db);
}

void theScanReportsTheSpoiltRowAndGoesOn() {
    vela::data::Sequence scan = vela::data::createScanSequence(0, "scan.Spoilt");
    require(scan.next() && Access::get<int>(Access::get<Object>(scan.current())["n"]) == 1, "the first");
    // The error must come from next() itself and leave the scan past the spoilt row; otherwise the
    // following next() would not reach the object with 3.
    const std::string spoilt = object_test::raised([&] { scan.next(); });
    require(spoilt.find("holds a value of another form in column \"n#1\"") != std::string::npos, spoilt.c_str());
    require(scan.next() && Access::get<int>(Access::get<Object>(scan.current())["n"]) == 3, "the third");
    require(!scan.next(), "no more");
}

// The skip stands before the store is made, so a run on a server returns from the test without
// creating a database for it.
TEST(StoredRows, ASpoiltRowIsReportedWhenTheScanReachesItAndTheScanGoesOn) {
    SQLITE_FILE_ONLY("a value of another type in a column, which only SQLite's columns take");
    const TestStoreFile file("spoiltRow");
    EXPECT_IN_FRESH_PROCESS(makeThreeAndSpoilTheSecond(file.path()));
    EXPECT_IN_FRESH_PROCESS(theScanReportsTheSpoiltRowAndGoesOn());
}

}  // namespace
