// What the persistent provider keeps of its schema for the next process:
// renamed and deleted classes, renamed and deleted attributes (with their
// ids, and the objects' values in their columns), properties with their
// ids, and numbers that no two classes or properties ever share.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassStatus.h"
#include "vela/schema_provider/Property.h"

using namespace store_file_test;
using object_test::Access;
using object_test::write;
using store_test::require;
using vela::data::Class;
using vela::data::Object;
using vela::schema_provider::SchemaProvider;

namespace {

SchemaProvider& provider() { return *SchemaProvider::defaultPersistentProvider(); }

// The object is written before the class is changed, so the renaming and the deletion act on a
// class that already has a row with values in it.
void changeTheSchema() {
    // The handle is kept across the renaming and asked for its number at the end, which shows that
    // it still stands for a numbered class under the new name.
    Class old = activatePersistent(vela::data::ClassBuilder("schema.Old").build());
    activatePersistent(vela::data::ClassBuilder("schema.Gone").build());
    // The attributes get the ids 1, 2 and 3 in this order; the next process expects b and the
    // renamed c to have 2 and 3.
    Class shape = activatePersistent(vela::data::ClassBuilder("schema.Shape")
                                         .addAttribute("a", object_test::int32())
                                         .addAttribute("b", object_test::int32())
                                         .addAttribute("c", object_test::int32())
                                         .build());
    Object made = vela::data::createPersistentObject(shape);
    // Each attribute gets a different value, so a value read from the wrong column can be
    // recognised.
    write(made["a"], 1);
    write(made["b"], 2);
    write(made["c"], 3);
    provider().renameClass("schema.Old", "schema.New");
    provider().deleteClass("schema.Gone");
    provider().deleteAttribute("schema.Shape", "a");
    provider().renameAttribute("schema.Shape", "c", "see");
    provider().findOrAddProperty("colour", object_test::int32().get());
    require(old.classNumber() != 0, "numbered");
}

void findTheChangedSchema() {
    const Class renamed = provider().lookupClass("schema.New", false);
    require(static_cast<bool>(renamed), "a renamed class is found by its new name");
    require(!provider().lookupClass("schema.Old", false), "and no longer by the old one");
    require(!provider().lookupClass("schema.Gone", false), "a deleted class is not found by name");
    Class shape = provider().lookupClass("schema.Shape", false);
    // Positions close up after a deletion while ids do not: b moves to position 0 and keeps id 2,
    // and see, once c, is at position 1 with id 3.
    require(shape.numberOfAttributes() == 2, "a deleted attribute is gone");
    require(shape.attribute(0).id() == 2 && shape.attribute(1).id() == 3, "the others keep their ids");
    require(static_cast<bool>(shape.lookupAttribute("see")), "a renamed attribute is found by its new name");
    vela::data::Sequence scan = vela::data::createScanSequence(0, "schema.Shape");
    require(scan.next(), "the object is there");
    Object object = Access::get<Object>(scan.current());
    // If values were matched to columns by position, b would read the deleted a's 1 and see would
    // read 2.
    require(Access::get<int>(object["b"]) == 2 && Access::get<int>(object["see"]) == 3,
            "the values stay in their attributes' columns");

    vela::data_adaptor::Property* colour = provider().findOrAddProperty("colour", object_test::int32().get());
    vela::data_adaptor::Property* again = provider().findOrAddProperty("colour", object_test::int32().get());
    // The adaptors are compared by address, so asking twice must give the same property object and
    // not an equal one.
    require(colour == again, "the kept property is found");
    // Every number handed out so far is distinct, the new class's too.
    Class later = activatePersistent(vela::data::ClassBuilder("schema.Later").build());
    // A set drops duplicates, so it has four entries only if the three classes and the property
    // all have different numbers. Classes and properties therefore have to draw from one range.
    const std::set<unsigned> numbers = {renamed.classNumber(), shape.classNumber(), later.classNumber(),
                                        vela::data::Property(colour).id()};
    require(numbers.size() == 4, "no number is handed out twice");
    require(later.classNumber() > shape.classNumber(), "numbers go on from where the file left them");
}

// The second step looks up what the first left in the file and defines none of those classes
// itself, so the order of the two matters.
TEST(SchemaAcrossProcesses, RenamesDeletionsAndPropertiesAreKeptForTheNextProcess) {
    const TestStoreFile file("schema");
    EXPECT_IN_FRESH_PROCESS(changeTheSchema());
    EXPECT_IN_FRESH_PROCESS(findTheChangedSchema());
}

}  // namespace
