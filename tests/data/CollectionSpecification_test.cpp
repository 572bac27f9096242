/*
 * Checks the collection flags, the builder that makes collection specifications and the registry
 * that keeps them. A specification goes from the builder's setters through buildAndRegister into
 * the registry, where the tests find it again by name, by alias or by index. Since nothing is
 * taken out of the registry between tests, names come from unique() and counts and indexes are
 * measured against a value read in the same test. Failures are compared by error number and full
 * message through expectError, so rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DataSpecificationTestSupport.h"
#include "vela/data/CollectionSpecification.h"
#include "vela/data/CollectionSpecificationBuilder.h"
#include "vela/data/CollectionSpecificationRegistry.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"

using namespace vela::data;
using specification_test::expectError;
using Spec = boost::intrusive_ptr<DataSpecification>;

namespace {

// The registry lives as long as the process: every test uses names of its own.
std::string unique(const char* base) {
    // One counter serves every base, so two calls with the same base still differ: if the counter
    // stands at 7, unique("Vector") gives "collection_test.Vector.7" and the next call ends in 8,
    // whatever its base. It is atomic because the threaded test below calls this from several
    // threads at once.
    static std::atomic<int> counter{0};
    return std::string("collection_test.") + base + "." + std::to_string(counter.fetch_add(1));
}

Spec listOfInts() {
    return DataSpecificationBuilder<16384>()
        .setElementSpecification(SpecificationForBase<int>::get())
        .build(DataSpecificationLevel::Access);
}

// Supplies the three parts the builder insists on (name, description, data specification) and no
// flags. The name must be unused, or buildAndRegister reports error 46. The fixed description
// "test kind" lets the duplicate-name test tell the first specification from the refused one.
const CollectionSpecification* registerNamed(const std::string& name) {
    return CollectionSpecificationBuilder()
        .setName(name.c_str())
        .setDescription("test kind")
        .setDataSpecification(listOfInts())
        .buildAndRegister();
}

// Only a single known bit, or None, has a text. 3 is the two lowest bits together and 6 is 4 + 2,
// so both give "Error"; 32 is a single bit but lies above the five that characteristics use (mask
// 0x1F).
TEST(CollectionFlags, NameExactlyOneFlag) {
    EXPECT_STREQ(CollectionCharacteristics::toString(CollectionCharacteristics::None), "None");
    EXPECT_STREQ(CollectionCharacteristics::toString(CollectionCharacteristics::FixedCapacity), "FixedCapacity");
    EXPECT_STREQ(CollectionCharacteristics::toString(static_cast<CollectionCharacteristics::type>(3)), "Error");
    EXPECT_STREQ(CollectionCharacteristics::toString(static_cast<CollectionCharacteristics::type>(32)), "Error");
    EXPECT_STREQ(CollectionAccess::toString(CollectionAccess::Range), "Range");
    EXPECT_STREQ(CollectionAccess::toString(CollectionAccess::Iteration), "Iteration");
    EXPECT_STREQ(CollectionAccess::toString(static_cast<CollectionAccess::type>(6)), "Error");
}

TEST(CollectionSpecificationBuilder, BuildsWhatItWasGiven) {
    const std::string name = unique("Vector");
    // Held in a variable because the test later compares addresses: the specification must refer
    // to this very object, not to an equal one.
    const Spec data = listOfInts();
    const CollectionSpecification* spec = CollectionSpecificationBuilder()
                                              .setName(name.c_str())
                                              .setDescription("A growable array")
                                              .setDataSpecification(data)
                                              .setElementsAreOrdered()
                                              .setHasContiguousStorage()
                                              .setSupportsIteratorAccess()
                                              .setSupportsIndexedAccess()
                                              .buildAndRegister();
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->name(), name);
    EXPECT_STREQ(spec->description(), "A growable array");
    EXPECT_EQ(spec->dataSpecification(), data.get());
    // The four setters feed two separate masks: ordering and storage go to the characteristics,
    // iteration and indexing to the access kinds. The exact comparison also shows that no setter
    // turns on a bit of its neighbours, which the false predicates below repeat one by one.
    EXPECT_EQ(spec->characteristics(), CollectionCharacteristics::Ordered | CollectionCharacteristics::Contiguous);
    EXPECT_EQ(spec->access(), CollectionAccess::Iteration | CollectionAccess::Index);
    EXPECT_TRUE(spec->isOrdered());
    EXPECT_FALSE(spec->isUnique());
    EXPECT_TRUE(spec->isContiguous());
    EXPECT_FALSE(spec->isFixedSize());
    EXPECT_FALSE(spec->isFixedCapacity());
    EXPECT_TRUE(spec->supportsIterationAccess());
    EXPECT_TRUE(spec->supportsIndexedAccess());
    EXPECT_FALSE(spec->supportsKeyedAccess());
    EXPECT_FALSE(spec->supportsRangeAccess());
    EXPECT_EQ(spec->aliasCount(), 0u);
    EXPECT_EQ(CollectionRegistry::lookup(name.c_str()), spec);
}

TEST(CollectionSpecificationBuilder, WholeValueSettersKeepOnlyTheirBits) {
    const std::string name = unique("Masked");
    const CollectionSpecification* spec =
        CollectionSpecificationBuilder()
            .setName(name.c_str())
            .setDescription("masked")
            .setDataSpecification(listOfInts())
            .setCharacteristics(static_cast<CollectionCharacteristics::type>(0xFF))
            .setAccess(static_cast<CollectionAccess::type>(0xFF))
            .buildAndRegister();
    // Unknown bits are dropped without an error: of the eight bits in 0xFF, characteristics keep
    // the lower five (0x1F) and access the lower four (0xF). A new flag needs a wider mask, and
    // then these numbers change too.
    EXPECT_EQ(spec->characteristics(), 0x1Fu);
    EXPECT_EQ(spec->access(), 0xFu);
    EXPECT_TRUE(spec->isFixedCapacity());
    EXPECT_TRUE(spec->supportsRangeAccess());
}

TEST(CollectionSpecificationBuilder, ReportsWhatIsMissingInOrder) {
    const Spec data = listOfInts();
    // The parts are checked in the order name, description, data specification, and only the first
    // one missing is reported. The plain name "n" can be repeated here since none of these builds
    // gets as far as registering it.
    expectError([] { CollectionSpecificationBuilder().buildAndRegister(); }, 45, "A name is required, but none given.");
    expectError([] { CollectionSpecificationBuilder().setName("n").buildAndRegister(); }, 45,
                "A description is required, but none given.");
    expectError([] { CollectionSpecificationBuilder().setName("n").setDescription("d").buildAndRegister(); }, 45,
                "A data specification is required, but none given.");
    expectError([&] { CollectionSpecificationBuilder().setDescription("d").setDataSpecification(data).buildAndRegister(); },
                45, "A name is required, but none given.");
}

TEST(CollectionSpecificationBuilder, RefusesNullArgumentsBeforeReuse) {
    CollectionSpecificationBuilder builder;
    // An empty text is refused just as a null pointer is, with the same message.
    expectError([&] { builder.setName(""); }, 36, "Null argument: name.");
    expectError([&] { builder.setName(nullptr); }, 36, "Null argument: name.");
    expectError([&] { builder.setDescription(""); }, 36, "Null argument: description.");
    expectError([&] { builder.setDataSpecification(nullptr); }, 36, "Null argument: specification.");

    // The same builder still works after the four refusals: a rejected argument does not use it
    // up, while a build does.
    builder.setName(unique("Once").c_str()).setDescription("once").setDataSpecification(listOfInts());
    ASSERT_NE(builder.buildAndRegister(), nullptr);

    const char* reuse = "Reuse of a builder is not supported.";
    expectError([&] { builder.setName("y"); }, 43, reuse);
    expectError([&] { builder.setName(""); }, 36, "Null argument: name.");  // the argument is checked first
    expectError([&] { builder.setDataSpecification(listOfInts()); }, 43, reuse);
    expectError([&] { builder.setCharacteristics(CollectionCharacteristics::Ordered); }, 43, reuse);
    expectError([&] { builder.setElementsAreUnique(); }, 43, reuse);
    expectError([&] { builder.setSupportsRangeAccess(); }, 43, reuse);
    // A second build stops at the reuse check, error 43, and does not get to the duplicate-name
    // error 46 that its already registered name would cause.
    expectError([&] { builder.buildAndRegister(); }, 43, reuse);
}

TEST(CollectionRegistry, RefusesASecondSpecificationOfOneNameAndKeepsTheFirst) {
    const std::string name = unique("Twice");
    const CollectionSpecification* first = registerNamed(name);
    // Read after the first registration, so an unchanged count later proves that the refused one
    // left no entry behind.
    const size_t count = CollectionRegistry::count();

    CollectionSpecificationBuilder second;
    // The setters accept a name already in use; the clash is found only when buildAndRegister
    // reaches the registry.
    second.setName(name.c_str()).setDescription("second").setDataSpecification(listOfInts());
    expectError([&] { second.buildAndRegister(); }, 46,
                "A collection specification with name \"" + name + "\" already exists.");
    EXPECT_EQ(CollectionRegistry::lookup(name.c_str()), first);
    EXPECT_STREQ(CollectionRegistry::lookup(name.c_str())->description(), "test kind");
    EXPECT_EQ(CollectionRegistry::count(), count);
    // The refused builder is used up all the same.
    expectError([&] { second.buildAndRegister(); }, 43, "Reuse of a builder is not supported.");
}

TEST(CollectionRegistry, KeepsRegistrationOrder) {
    const size_t before = CollectionRegistry::count();
    const CollectionSpecification* a = registerNamed(unique("First"));
    const CollectionSpecification* b = registerNamed(unique("Second"));
    // Entries are appended: with 5 entries before, the new ones get indexes 5 and 6 and the count
    // becomes 7.
    ASSERT_EQ(CollectionRegistry::count(), before + 2);
    EXPECT_EQ(CollectionRegistry::get(before), a);
    EXPECT_EQ(CollectionRegistry::get(before + 1), b);
}

TEST(CollectionRegistry, IndexesBeyondTheEndAreOutOfRange) {
    // Guarantees at least one entry, whichever tests ran before. With 3 entries the first bad
    // index is 3 and the message reads "Index 3 is out of the range 0 to 2."
    registerNamed(unique("Bound"));
    const int count = static_cast<int>(CollectionRegistry::count());
    expectError([&] { CollectionRegistry::get(count); }, 31,
                "Index " + std::to_string(count) + " is out of the range 0 to " + std::to_string(count - 1) + ".");
}

TEST(CollectionRegistry, AnEmptyRegistryHasNoFirstEntry) {
    // Run alone in a fresh process, where nothing has been registered yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process can answer only through its exit status: 0 for the expected error, 2 if
    // the registry was not empty, 3 for a different error, 4 if get() returned. The upper bound is
    // the count less one, hence "0 to -1" for an empty registry.
    EXPECT_EXIT(
        {
            if (CollectionRegistry::count() != 0) std::exit(2);
            try {
                CollectionRegistry::get(0);
            } catch (const vela::error::Exception& e) {
                std::exit(e.error()->number() == 31 && std::string(e.what()) == "Index 0 is out of the range 0 to -1."
                              ? 0
                              : 3);
            }
            std::exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CollectionRegistry, FindsByNameThenByAliasCaseSensitively) {
    const std::string name = unique("Named");
    const std::string alias = unique("alias");
    const CollectionSpecification* spec = registerNamed(name);
    CollectionRegistry::addAlias(alias.c_str(), spec);
    EXPECT_EQ(CollectionRegistry::lookup(alias.c_str()), spec);
    ASSERT_EQ(spec->aliasCount(), 1u);
    EXPECT_EQ(spec->getAlias(0), alias);

    std::string upper = alias;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(CollectionRegistry::lookup(upper.c_str()), nullptr);
    // An unknown name yields null rather than an error; only a null or empty name is reported.
    EXPECT_EQ(CollectionRegistry::lookup(unique("Unknown").c_str()), nullptr);

    // An alias may equal another specification's name: the name wins.
    const std::string otherName = unique("Other");
    const CollectionSpecification* other = registerNamed(otherName);
    CollectionRegistry::addAlias(otherName.c_str(), spec);
    EXPECT_EQ(CollectionRegistry::lookup(otherName.c_str()), other);
}

TEST(CollectionRegistry, RefusesBadAliases) {
    const CollectionSpecification* spec = registerNamed(unique("Aliased"));
    const std::string alias = unique("taken");
    CollectionRegistry::addAlias(alias.c_str(), spec);
    // An alias already taken is refused even for the specification that owns it, and the count
    // below shows it is not added twice.
    expectError([&] { CollectionRegistry::addAlias(alias.c_str(), spec); }, 46,
                "A collection specification with name \"" + alias + "\" already exists.");
    EXPECT_EQ(spec->aliasCount(), 1u);
    expectError([&] { CollectionRegistry::addAlias("", spec); }, 36, "Null argument: alias.");
    expectError([&] { CollectionRegistry::addAlias(nullptr, spec); }, 36, "Null argument: alias.");
    expectError([&] { CollectionRegistry::addAlias("x", nullptr); }, 36, "Null argument: specification.");
    expectError([] { CollectionRegistry::lookup(""); }, 36, "Null argument: collectionName.");
    expectError([] { CollectionRegistry::lookup(nullptr); }, 36, "Null argument: collectionName.");
    // With one alias the only valid index is 0, so 1 is the first beyond the end.
    expectError([&] { spec->getAlias(1); }, 31, "Index 1 is out of the range 0 to 0.");
}

TEST(CollectionRegistry, AliasTextsStayValidWhileMoreAreAdded) {
    const CollectionSpecification* spec = registerNamed(unique("Many"));
    CollectionRegistry::addAlias(unique("a").c_str(), spec);
    const char* first = spec->getAlias(0);
    const std::string kept = first;
    for (int i = 0; i < 100; ++i) CollectionRegistry::addAlias(unique("more").c_str(), spec);
    // Both sides are character pointers, so this compares addresses: the text must not have moved
    // while 100 more aliases were added. The next line compares the characters with a copy taken
    // beforehand.
    EXPECT_EQ(spec->getAlias(0), first);
    EXPECT_EQ(std::string(first), kept);
    EXPECT_EQ(spec->aliasCount(), 101u);
}

TEST(CollectionRegistry, LookupsAndRegistrationsFromManyThreads) {
    const CollectionSpecification* spec = registerNamed(unique("Shared"));
    const std::string sharedName = spec->name();
    constexpr int threadCount = 6;
    constexpr int perThread = 50;
    const size_t before = CollectionRegistry::count();
    std::vector<std::thread> threads;
    std::atomic<int> misses{0};
    for (int t = 0; t < threadCount; ++t) {
        // The thread number t is captured by value, since the loop goes on changing it while the
        // threads run. Even threads register specifications, odd ones add aliases to the shared
        // one and read it back.
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                if (t % 2 == 0) {
                    registerNamed(unique("Parallel"));
                } else {
                    CollectionRegistry::addAlias(unique("parallel").c_str(), spec);
                    if (CollectionRegistry::lookup(sharedName.c_str()) != spec) misses.fetch_add(1);
                    // This thread has just added an alias and none is ever removed, so the count
                    // is at least 1 and its last index stays valid even while other threads add
                    // more.
                    spec->getAlias(spec->aliasCount() - 1);
                }
            }
        });
    }
    // The totals are exact only once every thread has ended. Three of the six threads do each kind
    // of work 50 times, giving 150 new specifications and 150 aliases; a lost update would leave
    // fewer.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_EQ(CollectionRegistry::count(), before + (threadCount / 2) * perThread);
    EXPECT_EQ(spec->aliasCount(), static_cast<size_t>((threadCount / 2) * perThread));
}

}  // namespace
