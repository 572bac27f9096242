// A store file damaged on disk: bytes flipped or the file cut short. The
// store opened on it must either work or report a DataError, and then keep
// reporting (or working) on the next use; it must never crash, hang, raise
// anything else or, in the sanitizer build, touch memory it does not own.
//
// The file is made by the store itself: two classes, one embedded in the
// other, with strings (some long enough to spill over into overflow pages),
// lists, a map and references. Then each damaged copy is opened in a child
// process of its own, which finds the class, scans its objects and writes
// every one as JSON (which reads every attribute, the lists, the map and
// the embedded object) and follows each reference. The damage is chosen
// without chance, or with a fixed seed: the fields of the file's header, the
// header of every page, positions in the schema's page and a spread across
// the whole file, and lengths to cut the file at around every page boundary
// and between. The undamaged copy must read back exactly what was made.
//
// Each child is forked rather than started afresh: the damaged copies are
// many, and the store is opened once per process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "store_faults/FaultTestSupport.h"
#include "vela/data/DataComponent.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace fault_test;
using object_test::Access;
using vela::data::Class;
using vela::data::Object;
using vela::data::Variable;
using vela::schema_provider::SchemaProvider;

namespace {

const int Items = 24;

// A Variable designating what `handle` holds.
Variable holding(const vela::data::Accessor& handle) {
    Variable v;
    Access::setVariable(v, nullptr, nullptr, handle.adaptor());
    return v;
}

// The object's JSON; an embedded object is written with its address as its
// identifier, which differs from process to process and is left out.
std::string json(const vela::data::Accessor& object) {
    const Variable v = holding(object);
    std::ostringstream out;
    v.toJSON(out, false, false, 0, nullptr);
    return std::regex_replace(out.str(), std::regex("\"__identifier__\":\"0x[0-9a-f]+\","), "");
}

std::string shortened(const std::string& text) { return text.size() > 600 ? text.substr(0, 600) + "..." : text; }

object_test::Specification mapOf(const object_test::Specification& key, const object_test::Specification& value) {
    return vela::data::DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(vela::data::DataSpecificationLevel::Access);
}

// In a child: the classes and objects of the file.
void makeStore() {
    SchemaProvider* provider = SchemaProvider::defaultPersistentProvider();
    const object_test::Specification text(vela::data::SpecificationForBase<vela::data::Utf8String>::get());
    Class address = vela::data::ClassBuilder("damaged.Address")
                        .addAttribute("street", text)
                        .addAttribute("number", object_test::int32())
                        .build();
    provider->activateClass(address);
    Class item = vela::data::ClassBuilder("damaged.Item")
                     .addAttribute("name", text)
                     .addAttribute("count", object_test::int32())
                     .addAttribute("bytes", object_test::Specification(
                                                vela::data::SpecificationForBase<vela::data::ByteString>::get()))
                     .addAttribute("tags", object_test::list(object_test::int32()))
                     .addAttribute("words", object_test::list(text))
                     .addAttribute("scores", mapOf(object_test::int32(), object_test::float64()))
                     .addAttribute("friend", object_test::referenceTo("damaged.Item"))
                     .addAttribute("home", object_test::embedded("damaged.Address"))
                     .build();
    provider->activateClass(item);
    std::vector<Object> made;
    for (int i = 0; i < Items; ++i) {
        made.push_back(vela::data::createPersistentObject(item));
        Object& o = made.back();
        const std::string name = "item " + std::to_string(i) + " " + std::string(i % 12 == 7 ? 6000 : i * 40, 'n');
        Access::get<vela::data::Utf8String>(o["name"]).set(name.c_str());
        object_test::write<int>(o["count"], i * 1000 - 7);
        Access::get<vela::data::ByteString>(o["bytes"]).set(("bytes of " + std::to_string(i)).c_str());
        vela::data::List tags = Access::get<vela::data::List>(o["tags"]);
        for (int t = 0; t < i % 5 + 1; ++t) tags.append(object_test::freeValue<int>(t * i));
        vela::data::List words = Access::get<vela::data::List>(o["words"]);
        for (int w = 0; w < 3; ++w) {
            vela::data::Utf8String word = vela::data::createUtf8String();
            word.set(("word " + std::to_string(w)).c_str());
            words.append(holding(word));
        }
        vela::data::Map scores = Access::get<vela::data::Map>(o["scores"]);
        scores.add(object_test::freeValue<int>(i), object_test::freeValue<double>(i / 4.0));
        Object home = Access::get<Object>(o["home"]);
        Access::get<vela::data::Utf8String>(home["street"]).set(("street " + std::to_string(i)).c_str());
        object_test::write<int>(home["number"], i);
    }
    for (int i = 0; i < Items; ++i) Access::get<vela::data::Reference>(made[i]["friend"]).set(made[(i + 5) % Items], true);
}

// In a child: every object of the file as JSON, each followed by the JSON
// of the object it refers to.
std::string readEverything() {
    const Class item = SchemaProvider::defaultPersistentProvider()->lookupClass("damaged.Item", false);
    std::string seen = item.adaptor() != nullptr ? "class found\n" : "no class\n";
    vela::data::Sequence scan = vela::data::createScanSequence(0, "damaged.Item");
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        seen += json(object) + "\n";
        const Object other = Access::get<vela::data::Reference>(object["friend"]).referencedObject();
        seen += (other.adaptor() != nullptr ? json(other) : std::string("no friend")) + "\n";
    }
    return seen;
}

// Exit codes of the reading child.
enum { Read = 0, Reported = 10, NotADataError = 11, OtherException = 12, Differs = 13 };

bool isDataError(const vela::error::Exception& e) {
    return e.error() != nullptr && e.error()->component() == &vela::data::DataComponent::instance();
}

// In a child: reads the file; with `expected`, what it reads must be that.
// After a report the store is used once more, which must report again or
// work.
void readChild(const std::string* expected) {
    try {
        const std::string seen = readEverything();
        if (expected != nullptr && seen != *expected) leave(Differs, "read:\n" + shortened(seen));
        return;
    } catch (const vela::error::Exception& e) {
        if (!isDataError(e)) leave(NotADataError, e.what());
    } catch (const std::exception& e) {
        leave(OtherException, e.what());
    }
    try {
        readEverything();
    } catch (const vela::error::Exception& e) {
        if (!isDataError(e)) leave(NotADataError, std::string("second use: ") + e.what());
    } catch (const std::exception& e) {
        leave(OtherException, std::string("second use: ") + e.what());
    }
    std::fflush(stderr);
    std::exit(Reported);
}

// A damaged copy: the original with bytes changed, or cut short.
struct Damage {
    std::string what;
    std::vector<std::pair<std::size_t, std::uint8_t>> flips;  // position, XOR mask
    std::size_t length;                                      // kept bytes
};

std::vector<Damage> damages(const std::string& original) {
    const std::size_t size = original.size();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(original.data());
    std::size_t pageSize = (std::size_t(bytes[16]) << 8) | bytes[17];
    if (pageSize == 1) pageSize = 65536;
    const std::size_t pages = size / pageSize;
    std::vector<Damage> out;
    auto flip = [&](const std::string& what, std::size_t at, std::uint8_t mask) {
        if (at < size && mask != 0) out.push_back({what + " @" + std::to_string(at), {{at, mask}}, size});
    };
    // The header's fields: magic, page size, versions, reserved space,
    // payload fractions, change counter, size in pages, free list, schema
    // cookie and format, cache size, vacuum, text encoding, versions.
    for (std::size_t at : {0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 27, 28, 31, 35, 39, 43, 47, 51, 55, 59, 63, 67, 95, 99})
        flip("file header", at, 0xFF);
    // Every page's b-tree header: its kind, first free block, cell count,
    // content start, fragmented bytes and an interior page's right child.
    for (std::size_t page = 0; page < pages; ++page) {
        const std::size_t start = page == 0 ? 100 : page * pageSize;
        for (std::size_t field : {0, 1, 3, 4, 5, 7, 8, 11})
            flip("page " + std::to_string(page + 1) + " header", start + field, field % 2 == 0 ? 0xFF : 0x80);
    }
    std::mt19937 random(20261225);
    auto mask = [&] { return static_cast<std::uint8_t>(1 + random() % 255); };
    // The schema table lives in the first page.
    for (int i = 0; i < 32; ++i) flip("schema page", 100 + random() % (pageSize - 100), mask());
    for (int i = 0; i < 80; ++i) flip("anywhere", random() % size, mask());
    // Several bytes at once, in one page.
    for (int i = 0; i < 10; ++i) {
        Damage d{"burst", {}, size};
        const std::size_t page = random() % pages;
        for (int b = 0; b < 8; ++b) d.flips.push_back({page * pageSize + random() % pageSize, mask()});
        d.what += " in page " + std::to_string(page + 1);
        out.push_back(d);
    }
    std::set<std::size_t> lengths = {0, 1, 16, 99, 100, 101, 1024, size - 1};
    for (std::size_t page = 1; page < pages; ++page)
        for (std::size_t length : {page * pageSize - 1, page * pageSize, page * pageSize + 1, page * pageSize + pageSize / 2})
            lengths.insert(length);
    for (int i = 0; i < 10; ++i) lengths.insert(random() % size);
    for (std::size_t length : lengths)
        if (length < size) out.push_back({"cut at " + std::to_string(length), {}, length});
    return out;
}

TEST(DamagedStoreFile, EachDamagedCopyWorksOrReportsADataErrorAndNeverCrashes) {
    const TempFolder folder("damaged");
    ASSERT_FALSE(folder.path().empty());
    const std::string made = folder.file("made.sqlite");
    const std::string errors = folder.file("errors.txt");

    Outcome outcome = inChild(made, errors, 60, makeStore);
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    // One self-contained file: what the log of writes held is moved into it.
    ASSERT_EQ(sql(made, "PRAGMA journal_mode = DELETE"), "delete");
    const std::string original = contents(made);
    ASSERT_GE(original.size(), 8u * 4096u) << "the file spans many pages";

    std::string expected;
    const std::string copy = folder.file("copy.sqlite");
    writeFile(copy, original);
    outcome = inChild(copy, errors, 60, [&] { writeFile(folder.file("expected.txt"), readEverything()); });
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    expected = contents(folder.file("expected.txt"));
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 1 + 2 * Items) << shortened(expected);
    ASSERT_NE(expected.find("\"name\":\"item 23 "), std::string::npos) << shortened(expected);
    ASSERT_NE(expected.find(",\"home\":{\"street\":\"street 4\",\"number\":4}"), std::string::npos)
        << shortened(expected);

    // The undamaged copy reads back what was made.
    removeStore(copy);
    writeFile(copy, original);
    outcome = inChild(copy, errors, 60, [&] { readChild(&expected); });
    ASSERT_TRUE(outcome.ok()) << outcome.describe();

    int reported = 0;
    int worked = 0;
    const std::vector<Damage> cases = damages(original);
    // A few children at once: most of a child's time is SQLite waiting for
    // the disk when it opens the file.
    const std::size_t slots = 4;
    std::vector<std::pair<Child, const Damage*>> running;
    auto collect = [&](const std::pair<Child, const Damage*>& started) {
        const Outcome outcome = finish(started.first);
        if (outcome.exited && outcome.code == Reported) {
            ++reported;
        } else if (outcome.ok()) {
            ++worked;
        } else {
            ADD_FAILURE() << started.second->what << ": " << shortened(outcome.describe());
        }
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Damage& damage = cases[i];
        if (running.size() == slots) {
            collect(running.front());
            running.erase(running.begin());
        }
        const std::string slot = std::to_string(i % (slots + 1));
        const std::string copy = folder.file("copy" + slot + ".sqlite");
        std::string bytes = original.substr(0, damage.length);
        for (const auto& flip : damage.flips) bytes[flip.first] = static_cast<char>(bytes[flip.first] ^ flip.second);
        removeStore(copy);
        writeFile(copy, bytes);
        running.emplace_back(startChild(copy, folder.file("errors" + slot + ".txt"), 30, [] { readChild(nullptr); }),
                             &damage);
    }
    for (const auto& started : running) collect(started);
    // Both outcomes occur: damage to the data alone is read (SQLite keeps
    // no checksums), damage to the structure is reported.
    EXPECT_GT(reported, 0);
    EXPECT_GT(worked, 0);
    std::printf("%zu damaged copies: %d reported, %d read\n", cases.size(), reported, worked);
}

}  // namespace
