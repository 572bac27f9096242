// Names of classes and attributes that SQL would misread unless quoted, and
// references from objects of the store file to objects that live in memory
// only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"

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
    static const std::vector<std::string> names{
        "names.quote\"d", "names.[bracketed]", "names.with space", "names.semi;colon)--",
        "sqlite_names.Reserved", "names." + std::string(490, 'L'),
    };
    return names;
}

const std::vector<std::string>& attributeNames() {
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
        int value = 1;
        for (const std::string& attribute : attributeNames()) {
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
        require(found == 1, name.c_str());
    }
}

TEST(StoredNames, ClassAndAttributeNamesOfEveryShapeKeepTheirObjects) {
    const TestStoreFile file("oddNames");
    EXPECT_IN_FRESH_PROCESS(makeObjectsOfOddNames());
    EXPECT_IN_FRESH_PROCESS(readObjectsOfOddNames());
}

// An object kept in memory only is gone when its process ends, and its
// number is another memory object's in the next process: an object of the
// file, itself or through an object it embeds, cannot refer to one.
void aReferenceToAMemoryObjectIsRefused() {
    Class memoryOnly = object_test::activateClass("refs.Memory", {{"n", object_test::int32()}});
    activatePersistent(vela::data::ClassBuilder("refs.Inner")
                           .addAttribute("other", object_test::referenceTo("refs.Memory"))
                           .build());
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

    const std::string refused = object_test::raised(
        [&] { Access::get<vela::data::Reference>(holder["other"]).set(inMemory, true); });
    require(refused.find("cannot refer to an object kept in memory only") != std::string::npos, refused.c_str());
    require(!Access::get<vela::data::Reference>(holder["other"]).isValid(), "the reference stays empty");

    Object inner = Access::get<Object>(holder["inner"]);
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

void theStoredReferenceIsTheOneKept() {
    // A memory object of this process takes the first memory number again.
    Object inMemory = vela::data::createPersistentObject(
        object_test::activateClass("refs.Memory", {{"n", object_test::int32()}}));
    vela::data::Sequence scan = vela::data::createScanSequence(0, "refs.Stored");
    int found = 0;
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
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

}  // namespace
