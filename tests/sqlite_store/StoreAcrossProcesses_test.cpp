// Classes and objects kept in the store file outlive the process that made
// them: a first process defines classes and makes objects with a value of
// every kind, a second finds the classes by name and number, scans the
// objects, reads every value back equal, follows references and deletes one
// object, a third no longer finds it. Each step is a fresh process of this
// test program on one file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassStatus.h"

using namespace store_file_test;
using object_test::Access;
using object_test::freeValue;
using object_test::write;
using store_test::require;
using vela::data::Class;
using vela::data::Object;
using vela::data::Variable;
using vela::schema_provider::SchemaProvider;

namespace {

// The third process expects the exact list {0, 1, 3, 4}, and object 2 is the one deleted, so a
// different count needs that list changed too.
const int Count = 5;

// Byte b is i * 31 + b * 7 + 1: guidFor(0) starts 1, 8, 15. The bytes within one Guid all differ,
// so a swapped byte order would show. The largest, for i = 4 and b = 15, is 230 and still fits an
// unsigned char.
vela::data::Guid guidFor(int i) {
    vela::data::Guid::Impl bytes{};
    for (int b = 0; b < 16; ++b) bytes.data[b] = static_cast<unsigned char>(i * 31 + b * 7 + 1);
    return vela::data::Guid(bytes);
}

// There is no check for classes that exist already, so this is called just by the first process on
// a new file; later ones must find the classes in the store. kept.Address is activated first
// because kept.Every embeds it, while the reference from kept.Every to itself goes by name.
void defineClasses() {
    activatePersistent(vela::data::ClassBuilder("kept.Address")
                           .addAttribute("street", standard<vela::data::Utf8String>())
                           .addAttribute("number", object_test::int32())
                           .build());
    // These are 24 attributes, a number the second process checks. A new one also needs a value in
    // fill() or basicValues() and a matching test in check().
    activatePersistent(vela::data::ClassBuilder("kept.Every")
                           .addAttribute("flag", standard<bool>())
                           .addAttribute("letter", standard<char>())
                           .addAttribute("tiny", standard<signed char>())
                           .addAttribute("small", standard<unsigned short>())
                           .addAttribute("count", standard<int>())
                           .addAttribute("big", standard<unsigned long long>())
                           .addAttribute("wide", standard<long long>())
                           .addAttribute("ratio", standard<float>())
                           .addAttribute("score", standard<double>())
                           .addAttribute("money", standard<vela::data::DotNetDecimal>())
                           .addAttribute("day", standard<vela::data::Date>())
                           .addAttribute("clock", standard<vela::data::Time>())
                           .addAttribute("when", standard<vela::data::DateTime>())
                           .addAttribute("span", standard<vela::data::Interval>())
                           .addAttribute("id", standard<vela::data::Guid>())
                           .addAttribute("name", standard<vela::data::Utf8String>())
                           .addAttribute("bytes", standard<vela::data::ByteString>())
                           .addAttribute("wideName", standard<vela::data::Utf16String>())
                           .addAttribute("fullName", standard<vela::data::Utf32String>())
                           .addAttribute("friend", object_test::referenceTo("kept.Every"))
                           .addAttribute("tags", object_test::list(object_test::int32()))
                           .addAttribute("marks", setOf(object_test::int32()))
                           .addAttribute("scores", mapOf(object_test::int32(), object_test::float64()))
                           .addAttribute("home", object_test::embedded("kept.Address"))
                           .build());
}

// The expected Basic values of object `i`, as free Variables.
std::vector<std::pair<const char*, Variable>> basicValues(int i) {
    // The writing and the checking process each work these out for themselves, so the values must
    // depend on i alone. Several lie where a narrower or signed column would spoil them: 65000 + i
    // does not fit a signed 16-bit number, and the value of `big` does not fit a signed 64-bit
    // one. Quotients such as 1.0 / 7 have no exact binary form, so they compare equal only if no
    // digits are lost on the way. The seconds, 58 - i, limit i to 58.
    return {
        {"flag", freeValue<bool>(i % 2 == 0)},
        {"letter", freeValue<char>(static_cast<char>('a' + i))},
        {"tiny", freeValue<signed char>(static_cast<signed char>(-100 + i))},
        {"small", freeValue<unsigned short>(static_cast<unsigned short>(65000 + i))},
        {"count", freeValue<int>(-2000000000 + i)},
        {"big", freeValue<unsigned long long>(18446744073709551000ULL + static_cast<unsigned long long>(i))},
        {"wide", freeValue<long long>(-9000000000000000000LL + i)},
        {"ratio", freeValue<float>(1.5f / static_cast<float>(i + 3))},
        {"score", freeValue<double>(1.0 / static_cast<double>(i + 7))},
        {"money", freeValue<vela::data::DotNetDecimal>(vela::data::DotNetDecimal::parse(
                      ("-12345678901234567.89" + std::to_string(i)).c_str()))},
        {"day", freeValue<vela::data::Date>(vela::data::Date(1999 + i, 12, 31))},
        {"clock", freeValue<vela::data::Time>(vela::data::Time(23, 59, 58 - i, vela::data::DateTimeKind::Utc))},
        {"when", freeValue<vela::data::DateTime>(
                     vela::data::DateTime(2024, 2, 29, 12, i, 1, vela::data::DateTimeKind::Utc))},
        {"span", freeValue<vela::data::Interval>(vela::data::Interval(1234567LL * (i + 1)))},
        {"id", freeValue<vela::data::Guid>(guidFor(i))},
    };
}

// Four of the letters take two bytes each in UTF-8, so text(3) has 9 characters in 13 bytes. Code
// that takes bytes for characters when it converts to the wide strings would give a different
// text.
std::string text(int i) { return "Ünïcødé " + std::to_string(i); }

// Writes everything check() tests for the same i; the two have to be changed together. The
// reference `friend` is left unset, because the object it should lead to may not exist yet.
void fill(Object& object, int i) {
    for (auto& value : basicValues(i)) object[value.first] = value.second;
    Access::get<vela::data::Utf8String>(object["name"]).set(text(i).c_str());
    Access::get<vela::data::ByteString>(object["bytes"]).set(("bytes " + std::to_string(i)).c_str());
    Access::get<vela::data::Utf16String>(object["wideName"]).set(text(i).c_str());
    // The first object's is made null (a new attribute string is empty).
    Access::get<vela::data::Utf32String>(object["fullName"]).set(i != 0 ? text(i).c_str() : nullptr);
    vela::data::List tags = Access::get<vela::data::List>(object["tags"]);
    // Appends i + 1 tags, so object 0 has the single tag 0 and object 3 has 0, 10, 20, 30.
    for (int t = 0; t <= i; ++t) tags.append(freeValue<int>(t * 10));
    vela::data::Set marks = Access::get<vela::data::Set>(object["marks"]);
    // i and -i - 1 differ for any i, so the set always ends up with two members: 0 and -1 for
    // object 0, 3 and -4 for object 3.
    marks.add(freeValue<int>(i));
    marks.add(freeValue<int>(-i - 1));
    vela::data::Map scores = Access::get<vela::data::Map>(object["scores"]);
    // A quarter has an exact binary form, so i + 0.25 can be compared for equality after it is
    // read back.
    scores.add(freeValue<int>(i), freeValue<double>(i + 0.25));
    Object home = Access::get<Object>(object["home"]);
    Access::get<vela::data::Utf8String>(home["street"]).set(("Street " + std::to_string(i)).c_str());
    write(home["number"], 100 + i);
}

// Compares with values computed anew from i, so it works in a process that never saw the object
// being filled. It does not look at `friend`, which lets it serve both for the linked objects and
// for the single one of the abrupt test.
void check(Object& object, int i) {
    for (auto& value : basicValues(i)) {
        const std::string what = std::string("value of ") + value.first;
        require(object[value.first].compare(value.second) == 0, what.c_str());
    }
    require(std::string(Access::get<vela::data::Utf8String>(object["name"]).get()) == text(i), "name");
    require(std::string(Access::get<vela::data::ByteString>(object["bytes"]).get()) == "bytes " + std::to_string(i),
            "bytes");
    // The wide strings hold exactly the code units a fresh string gets.
    vela::data::Utf16String wide = vela::data::createUtf16String();
    wide.set(text(i).c_str());
    require(std::u16string(Access::get<vela::data::Utf16String>(object["wideName"]).get()) ==
                std::u16string(wide.get()),
            "wide name");
    const vela::data::Utf32String full = Access::get<vela::data::Utf32String>(object["fullName"]);
    vela::data::Utf32String fullExpected = vela::data::createUtf32String();
    fullExpected.set(text(i).c_str());
    // For object 0 the null test is the whole check, and get() is not called on the null string.
    require(i == 0 ? full.isNull() : std::u32string(full.get()) == std::u32string(fullExpected.get()),
            "full name (null for the first)");
    vela::data::List tags = Access::get<vela::data::List>(object["tags"]);
    require(tags.size() == static_cast<unsigned long long>(i + 1), "tag count");
    // A list keeps its order, so the tags are compared position by position.
    for (int t = 0; t <= i; ++t) require(tags[t].compare(freeValue<int>(t * 10)) == 0, "tag");
    vela::data::Set marks = Access::get<vela::data::Set>(object["marks"]);
    // The members of a set are tested without regard to order. Two members in all, with both
    // expected ones present, leaves no room for a third.
    require(marks.size() == 2 && marks.contains(freeValue<int>(i)) && marks.contains(freeValue<int>(-i - 1)), "marks");
    vela::data::Map scores = Access::get<vela::data::Map>(object["scores"]);
    require(scores.size() == 1 && scores.getValue(freeValue<int>(i)).compare(freeValue<double>(i + 0.25)) == 0,
            "scores");
    Object home = Access::get<Object>(object["home"]);
    require(std::string(Access::get<vela::data::Utf8String>(home["street"]).get()) == "Street " + std::to_string(i),
            "street");
    require(home["number"].compare(freeValue<int>(100 + i)) == 0, "house number");
}

// Process 1: the classes and Count objects, each referring to the next (the
// last to the first).
void makeEverything() {
    // `made` keeps a handle to each object until the references are set. That needs a second loop,
    // because while object i is being filled the next one does not exist yet.
    defineClasses();
    const Class every = SchemaProvider::defaultPersistentProvider()->lookupClass("kept.Every", false);
    std::vector<Object> made;
    for (int i = 0; i < Count; ++i) {
        made.push_back(vela::data::createPersistentObject(every));
        fill(made.back(), i);
    }
    // The modulus closes the ring: with five objects, object 4 refers to (4 + 1) % 5 = 0.
    for (int i = 0; i < Count; ++i)
        Access::get<vela::data::Reference>(made[i]["friend"]).set(made[(i + 1) % Count], true);
}

// Process 2.
void readEverythingAndDeleteOne() {
    // The classes are not defined here, so the lookups below succeed only if the provider reads
    // them from the file.
    SchemaProvider* provider = SchemaProvider::defaultPersistentProvider();
    const Class every = provider->lookupClass("kept.Every", false);
    require(static_cast<bool>(every), "the class is found by name");
    require(every.status() == vela::data::ClassStatus::Activated, "activated");
    require(every.numberOfAttributes() == 24, "with every attribute");
    // The top four bits of the 32-bit number tell the schema, so a persistent class has a number
    // from 0x10000000 to 0x1FFFFFFF.
    require((every.classNumber() >> 28) == 1, "numbered in the persistent schema");
    // Comparing adaptors shows that name and number lead to one and the same class object, not to
    // two equal ones.
    require(provider->lookupClass(every.classNumber()).adaptor() == every.adaptor(), "and by number");
    require(static_cast<bool>(provider->lookupClass("kept.Address", false)), "the embedded class too");

    vela::data::Sequence scan = vela::data::createScanSequence(0, "kept.Every");
    std::vector<kaId> ids;
    int i = 0;
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        // The running count serves as the object's i, so a scan in any other order than that of
        // making fails at the first value that differs. The ids are collected in the same order
        // for the steps that follow.
        check(object, i++);
        ids.push_back(vela::data::oidFor(object));
    }
    require(i == Count, "the scan finds every object, in the order they were made");
    for (int n = 0; n < Count; ++n) {
        Object object = vela::data::objectFor(ids[n], false);
        // The reference is followed to its object and the kaIds are compared, so the ring is
        // tested through the store: for n = 4 the next object must be ids[0].
        const Object next = Access::get<vela::data::Reference>(object["friend"]).referencedObject();
        require(vela::data::oidFor(next) == ids[(n + 1) % Count], "the reference leads to the next object");
    }
    // Object 2 is referred to by object 1, which gives the next process a reference whose target
    // is gone.
    Object doomed = vela::data::objectFor(ids[2], false);
    doomed.deleteObject();
    // A new class takes a number no process has handed out.
    Class later = activatePersistent(vela::data::ClassBuilder("kept.Later").build());
    // The new number must lie above those of both classes from the first process, so numbering has
    // to go on from what the file holds and not start again.
    require(later.classNumber() > every.classNumber() &&
                later.classNumber() > provider->lookupClass("kept.Address", false).classNumber(),
            "class numbers are never handed out twice");
}

// Process 3.
void theDeletedOneIsGone() {
    vela::data::Sequence scan = vela::data::createScanSequence(0, "kept.Every");
    std::vector<int> seen;
    std::vector<kaId> ids;
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        ids.push_back(vela::data::oidFor(object));
        // `count` was written as -2000000000 + i, so adding the constant back gives the i of the
        // object: -1999999997 becomes 3.
        seen.push_back(Access::get<int>(object["count"]) + 2000000000);
    }
    require(seen == (std::vector<int>{0, 1, 3, 4}), "the deleted object is no longer scanned");
    // Object 1 referred to the deleted one: its reference resolves to nothing.
    Object second = vela::data::objectFor(ids[1], false);
    // ids[1] is still object 1, because the gap left by the deletion comes after it in the scan.
    // Its reference was never changed, so this tests how a reference to a deleted object resolves.
    require(!Access::get<vela::data::Reference>(second["friend"]).isValid(), "a reference to it finds nothing");
    // The deleted object is not in the scan, so its kaId is worked out from its neighbour's. This
    // relies on objects made one after the other getting consecutive values.
    const kaId deleted = kaId::fromValue(ids[1].value() + 1);
    require(!vela::data::objectFor(deleted, false), "its kaId finds nothing");
    require(static_cast<bool>(SchemaProvider::defaultPersistentProvider()->lookupClass("kept.Later", false)),
            "the class of the second process is kept");
}

// Three steps on one file, each depending on what the one before left there: the third expects
// both the deletion and the class kept.Later from the second.
TEST(StoreAcrossProcesses, ObjectsOfEveryKindOutliveTheirProcessAndDeletionIsForGood) {
    const TestStoreFile file("across");
    EXPECT_IN_FRESH_PROCESS(makeEverything());
    EXPECT_IN_FRESH_PROCESS(readEverythingAndDeleteOne());
    EXPECT_IN_FRESH_PROCESS(theDeletedOneIsGone());
}

// Process 1 of the test below: every change is made outside a group and
// the process ends at once, holding the object (no handle is let go of).
void changeAndEndAbruptly() {
    defineClasses();
    const Class every = SchemaProvider::defaultPersistentProvider()->lookupClass("kept.Every", false);
    Object made = vela::data::createPersistentObject(every);
    fill(made, 3);
    // The tags 0, 10, 20, 30 become 10, 20, 30, and the next line puts 0 back at the front. The
    // list ends as fill() left it, so check() can be used unchanged, and it fails if just one of
    // the two changes reached the file.
    Access::get<vela::data::List>(made["tags"]).remove(0ULL);
    Access::get<vela::data::List>(made["tags"]).insert(0ULL, freeValue<int>(0));
    // std::_Exit runs no destructors and no exit handlers, so a write put off until the object is
    // let go of or the program ends would be lost here.
    std::_Exit(0);
}

void everyChangeIsThere() {
    // The class is looked up by name without being defined in this process, so its definition too
    // must have been in the file when the first one ended.
    require(static_cast<bool>(SchemaProvider::defaultPersistentProvider()->lookupClass("kept.Every", false)),
            "the class is there");
    vela::data::Sequence scan = vela::data::createScanSequence(0, "kept.Every");
    require(scan.next(), "the object is there");
    Object object = Access::get<Object>(scan.current());
    // The 3 has to match the one given to fill() in the first process, since the expected values
    // are computed from it.
    check(object, 3);
    require(!scan.next(), "and only it");
}

// The first step ends without any tidying up, so whatever the second one finds was written by the
// calls themselves.
TEST(StoreAcrossProcesses, EveryChangeOutsideAGroupIsInTheFileWhenTheCallReturns) {
    const TestStoreFile file("abrupt");
    EXPECT_IN_FRESH_PROCESS(changeAndEndAbruptly());
    EXPECT_IN_FRESH_PROCESS(everyChangeIsThere());
}

}  // namespace
