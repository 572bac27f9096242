/*
 * Drives the specification builders through their setters and build(), then reads back the text,
 * level and facet of the result or the error that was reported. At Access level a type's layout,
 * element, key and class have to be complete, while Compare level lets much of that be missing.
 * Classes can be given as handles, names or numbers; names and numbers are looked up when they are
 * first needed, which one test does from several threads. Some tests activate classes or register
 * a collection kind, and these use names of their own because later lookups go by name.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DataSpecificationTestSupport.h"
#include "vela/data/CollectionSpecificationBuilder.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using specification_test::expectError;
using specification_test::makeClass;
using Spec = boost::intrusive_ptr<DataSpecification>;

namespace {

constexpr auto Access = DataSpecificationLevel::Access;
constexpr auto Compare = DataSpecificationLevel::Compare;

// The level parameter lets a test nest this otherwise complete integer as a Compare-level element
// or key, which an Access-level collection must refuse.
Spec int32(DataSpecificationLevel::type level = Access) {
    return DataSpecificationBuilder<4>()
        .setEncoding(IntegerEncoding::Signed)
        .setStorage(IntegerStorage::Bits32)
        .build(level);
}

TEST(DataSpecificationBuilder, ReportsTheFirstFailingCheck) {
    struct Case {
        const char* what;
        // The build is stored as a callable so that it throws inside expectError() and not while
        // the table is being filled.
        std::function<void()> build;
        int number;
        const char* text;
    };
    // Many rows lack more than one thing, so the expected number shows which check comes first.
    // Collection at Access level also lacks an element, yet reports 3 and not 4; an integer with
    // neither encoding nor storage reports 8 and, once the encoding is set, 9. The last row casts
    // 2, which is neither of the two levels, to reach the check of the level itself.
    const Case cases[] = {
        {"a category at Access level, before its missing element",
         [] { DataSpecificationBuilder<114688>().build(Access); }, 3,
         "Logical type Collection is not a valid primitive type for a Access specificationLevel variable "
         "specification."},
        {"Numeric at Access level", [] { DataSpecificationBuilder<12>().build(Access); }, 3,
         "Logical type Numeric is not a valid primitive type for a Access specificationLevel variable "
         "specification."},
        {"a fixed string without length, before its missing encoding",
         [] { DataSpecificationBuilder<16>().setStorage(StringStorage::Fixed).build(Access); }, 44,
         "0 is an invalid fixed string length."},
        {"an optimized string without length",
         [] {
             // The encoding is set here so that the missing length is the one thing left to
             // report; the fixed string above lacks both and still reports the length.
             DataSpecificationBuilder<16>().setEncoding(StringEncoding::Utf8).setStorage(StringStorage::Optimized).build(
                 Access);
         },
         44, "0 is an invalid fixed string length."},
        {"a list without element, before its fixed size on variable storage",
         [] { DataSpecificationBuilder<16384>().setFixedStorageSize(10).build(Access); }, 4,
         "Logical type List requires an element specification, but none given."},
        {"a list of a Compare-level element",
         [] { DataSpecificationBuilder<16384>().setElementSpecification(int32(Compare)).build(Access); }, 1,
         "Access variable specification level for collections requires an access level element specification."},
        {"a variable list with a fixed storage size",
         [] {
             // With the element present the build gets as far as the storage check. The same size
             // without an element stops at error 4 at Access level, but reaches 36 at Compare
             // level, where the element is not demanded.
             DataSpecificationBuilder<16384>().setElementSpecification(int32()).setFixedStorageSize(10).build(Access);
         },
         36, "Cannot set a fixed storage size for a variable list: storage."},
        {"a variable list with a fixed storage size, also at Compare level",
         [] { DataSpecificationBuilder<16384>().setFixedStorageSize(10).build(Compare); }, 36,
         "Cannot set a fixed storage size for a variable list: storage."},
        {"a list of unspecified storage",
         [] {
             // List builders start with variable storage, so it has to be cleared explicitly to
             // get error 9.
             DataSpecificationBuilder<16384>()
                 .setStorage(ListStorage::Unspecified)
                 .setElementSpecification(int32())
                 .build(Access);
         },
         9, "Logical type List requires a storage value, but none given."},
        {"a map without element, before its missing key", [] { DataSpecificationBuilder<65536>().build(Access); }, 4,
         "Logical type Map requires an element specification, but none given."},
        {"a map without key",
         [] { DataSpecificationBuilder<65536>().setElementSpecification(int32()).build(Access); }, 5,
         "Logical type Map requires a key specification, but none given."},
        {"a map of a Compare-level key",
         [] {
             // The element passes its own level check, which leaves the key as the cause: 2 is the
             // key's counterpart of the element's error 1.
             DataSpecificationBuilder<65536>()
                 .setElementSpecification(int32())
                 .setKeySpecification(int32(Compare))
                 .build(Access);
         },
         2,
         "Access variable specification level for keyed collections requires an access level key specification."},
        {"a set without element", [] { DataSpecificationBuilder<32768>().build(Access); }, 4,
         "Logical type Set requires an element specification, but none given."},
        {"a sequence without element", [] { DataSpecificationBuilder<131072>().build(Access); }, 4,
         "Logical type Sequence requires an element specification, but none given."},
        {"an object without class", [] { DataSpecificationBuilder<8192>().build(Access); }, 7,
         "Logical type Object requires an associated class, but none given."},
        {"a reference without class", [] { DataSpecificationBuilder<4096>().build(Access); }, 7,
         "Logical type Reference requires an associated class, but none given."},
        {"an integer without encoding, before its missing storage",
         [] { DataSpecificationBuilder<4>().build(Access); }, 8,
         "Logical type Integer requires an encoding value, but none given."},
        {"an integer without storage",
         [] { DataSpecificationBuilder<4>().setEncoding(IntegerEncoding::Signed).build(Access); }, 9,
         "Logical type Integer requires a storage value, but none given."},
        {"a date without encoding", [] { DataSpecificationBuilder<64>().build(Access); }, 8,
         "Logical type Date requires an encoding value, but none given."},
        {"a guid without storage",
         [] { DataSpecificationBuilder<2048>().setEncoding(GuidEncoding::Binary).build(Access); }, 9,
         "Logical type Guid requires a storage value, but none given."},
        {"Simple, not a category, still needs an encoding", [] { DataSpecificationBuilder<4063>().build(Access); }, 8,
         "Logical type Simple requires an encoding value, but none given."},
        {"a level that does not exist",
         [] { DataSpecificationBuilder<4>().build(static_cast<DataSpecificationLevel::type>(2)); }, 36,
         "Invalid specification level: level."},
    };
    for (const Case& c : cases) {
        // Adds the row's label to failures recorded inside expectError(), which does not know the
        // row it is checking.
        SCOPED_TRACE(c.what);
        expectError(c.build, c.number, c.text);
    }
}

TEST(DataSpecificationBuilder, BuildsAccessLevelNumbers) {
    const Spec spec = int32();
    EXPECT_STREQ(spec->toString(), "Int32");
    // 4 is the kind of a signed 32-bit integer. It depends on the level as well: the same integer
    // built at Compare level has no kind of its own.
    EXPECT_EQ(spec->numericKind(), 4);
    EXPECT_EQ(spec->specificationLevel(), Access);
    EXPECT_EQ(spec->facet(), nullptr);
}

// The date has no encoding and the fixed string no length, which at Access level are errors 8 and
// 44. Compare-level specifications describe what to match, so an open layout is accepted.
TEST(DataSpecificationBuilder, CompareLevelSkipsTheLayoutChecks) {
    const Spec date = DataSpecificationBuilder<64>().build(Compare);
    EXPECT_EQ(date->logicalType(), LogicalType::Date);
    EXPECT_EQ(date->specificationLevel(), Compare);
    const Spec fixed = DataSpecificationBuilder<16>().setStorage(StringStorage::Fixed).build(Compare);
    EXPECT_STREQ(fixed->toString(), "Fixed String");
    // The category refused with error 3 at Access level can be built here, and its missing element
    // shows as a question mark.
    EXPECT_STREQ(DataSpecificationBuilder<114688>().build(Compare)->toString(), "Collection<?>");
}

TEST(DataSpecificationBuilder, ListsDefaultToVariableStorage) {
    DataSpecificationBuilder<16384> builder;
    // Read before a setter has run, so this is the builder's own starting value.
    EXPECT_EQ(builder.storage(), ListStorage::Variable);
    const Spec list = builder.setElementSpecification(int32()).build(Access);
    EXPECT_EQ(list->storage(), ListStorage::Variable);
    const ListFacet* facet = dynamic_cast<const ListFacet*>(list->facet());
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(facet->fixedStorageSize(), 0);
    // This compares pointers: the facet shares the element specification held by the builder and
    // does not make an equal copy.
    EXPECT_EQ(facet->elementSpecification(), builder.elementSpecification());

    // A fixed storage size belongs to fixed storage; without the setStorage() call these settings
    // would report error 36.
    const Spec fixed = DataSpecificationBuilder<16384>()
                           .setStorage(ListStorage::Fixed)
                           .setFixedStorageSize(10)
                           .setElementSpecification(int32())
                           .build(Access);
    EXPECT_EQ(static_cast<const ListFacet*>(fixed->facet())->fixedStorageSize(), 10);
}

TEST(DataSpecificationBuilder, FixedLengthLeavesRoomForTheTerminator) {
    DataSpecificationBuilder<16> builder;
    builder.setEncoding(StringEncoding::Utf8).setStorage(StringStorage::Fixed).setFixedLength(20);
    // The length counts characters without the terminator, the storage size includes it: 20 + 1 =
    // 21.
    EXPECT_EQ(builder.fixedStorageSize(), 21);
    const Spec spec = builder.build(Access);
    EXPECT_EQ(static_cast<const StringFacet*>(spec->facet())->fixedStorageSize(), 21);
    EXPECT_STREQ(spec->toString(), "Fixed Utf8String");

    // The setter itself reports the bad length, so no build() is needed to see the error.
    expectError([] { DataSpecificationBuilder<16>().setFixedLength(0); }, 44, "0 is an invalid fixed string length.");
    // 65535 + 1 does not fit the 16-bit size; it would wrap to "no fixed length".
    expectError([] { DataSpecificationBuilder<16>().setFixedLength(65535); }, 44,
                "65535 is an invalid fixed string length.");
    // The largest length accepted: 65534 + 1 = 65535 is the highest value a 16-bit size can hold.
    EXPECT_EQ(DataSpecificationBuilder<16>().setFixedLength(65534).fixedStorageSize(), 65535);
}

TEST(DataSpecificationBuilder, AReferenceWithoutIdentifierTakesTheStandardUnsigned64BitOne) {
    // Kept in a variable, unlike most builders here, because its settings are read again after the
    // build.
    DataSpecificationBuilder<4096> builder;
    builder.setInverseAttribute("owner");
    const Spec spec = builder.build(Compare);
    const ReferenceFacet* facet = dynamic_cast<const ReferenceFacet*>(spec->facet());
    ASSERT_NE(facet, nullptr);
    // Pointer equality again: the default is the one shared standard specification, not a new one
    // with the same layout.
    EXPECT_EQ(facet->identifierSpecification(), SpecificationForBase<unsigned long long>::get());
    EXPECT_STREQ(facet->inverseAttributeName(), "owner");
    // No class was given, which Compare level permits; at Access level this reference would report
    // error 7.
    EXPECT_FALSE(facet->referencedClass());
    // The builder keeps that setting.
    EXPECT_EQ(builder.identifierSpecification(), SpecificationForBase<unsigned long long>::get());

    // An identifier that was given is kept; the unsigned 64-bit default fills in just for a
    // missing one.
    const Spec own = DataSpecificationBuilder<4096>().setIdentifierSpecification(int32()).build(Compare);
    EXPECT_STREQ(static_cast<const ReferenceFacet*>(own->facet())->identifierSpecification()->toString(), "Int32");
}

TEST(DataSpecificationBuilder, ObjectOrReferenceGetsAReferenceFacet) {
    // 12288 is 4096 + 8192, the Reference and Object bits together. Such a union gets the facet of
    // a reference, so code that expects an object facet here would find none.
    const Spec spec = DataSpecificationBuilder<12288>().build(Compare);
    EXPECT_EQ(spec->logicalType(), LogicalType::ObjectOrReference);
    ASSERT_NE(dynamic_cast<const ReferenceFacet*>(spec->facet()), nullptr);
}

TEST(DataSpecificationBuilder, AnObjectHoldsTheClassItWasGiven) {
    const Class person = makeClass("Person", 0xF0000001u);
    const Spec spec = DataSpecificationBuilder<8192>().setClass(person).build(Access);
    const ObjectFacet* facet = dynamic_cast<const ObjectFacet*>(spec->facet());
    ASSERT_NE(facet, nullptr);
    // The facet's handle refers to the very adaptor that was passed in, so no lookup by name or
    // number is involved.
    EXPECT_EQ(facet->objectClass().adaptor(), person.adaptor());
    EXPECT_STREQ(facet->objectClassName(), "Person");
    EXPECT_EQ(spec->specificationLevel(), Access);
}

TEST(DataSpecificationBuilder, ClassesGivenByNameOrNumberAreLookedUpLazily) {
    // No class of that name or number exists: the facet still holds a
    // handle, a stand-in that has looked nothing up yet and keeps what it was
    // given.
    const Spec byName = DataSpecificationBuilder<8192>().setClass("specification_test.Nowhere").build(Access);
    const Class named = static_cast<const ObjectFacet*>(byName->facet())->objectClass();
    ASSERT_TRUE(named);
    // The checks go through the adaptor because asking it for isResolved() and the name it was
    // given leaves the handle unresolved.
    EXPECT_FALSE(named.adaptor()->isResolved());
    EXPECT_STREQ(named.adaptor()->name(), "specification_test.Nowhere");

    const Spec byNumber = DataSpecificationBuilder<4096>().setReferencedClass(0xF0FFFFF0u).build(Access);
    const Class numbered = static_cast<const ReferenceFacet*>(byNumber->facet())->referencedClass();
    ASSERT_TRUE(numbered);
    EXPECT_FALSE(numbered.adaptor()->isResolved());
    EXPECT_EQ(numbered.adaptor()->classNumber(), 0xF0FFFFF0u);

    // The class handle given directly wins over a name and a number.
    const Class person = makeClass("Person", 0xF0000002u);
    // Name, number and handle are all given, and they name different classes, so the adaptor found
    // in the facet tells which one was used.
    const Spec both = DataSpecificationBuilder<8192>().setClass("Other").setClass(5u).setClass(person).build(Access);
    EXPECT_EQ(static_cast<const ObjectFacet*>(both->facet())->objectClass().adaptor(), person.adaptor());
}

TEST(DataSpecificationBuilder, ALazilyNamedClassIsFoundOnceActivated) {
    const char* name = "specification_test.LaterActivated";
    // Built before the class exists: even at Access level a name is enough, and build() does not
    // demand that it can be found.
    const Spec spec = DataSpecificationBuilder<8192>().setClass(name).build(Access);
    const ObjectFacet* facet = static_cast<const ObjectFacet*>(spec->facet());
    // This runs a lookup that finds nothing and yields 0. The miss must not be remembered, or the
    // same facet could not find the class after its activation below.
    EXPECT_EQ(facet->objectClassNumber(), 0u);  // not found yet

    Class theClass = ClassBuilder(name).addAttribute("size", int32()).build();
    // Activation makes the class findable by name, so it must come before the second round of
    // lookups through the facet.
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(theClass);
    EXPECT_NE(theClass.classNumber(), 0u);
    // The specification was not rebuilt in between; the handle it has held from the start now
    // leads to the activated class.
    EXPECT_EQ(facet->objectClassNumber(), theClass.classNumber());
    EXPECT_STREQ(facet->objectClassName(), name);
    EXPECT_TRUE(facet->objectClass().adaptor()->isResolved());
}

// Several threads make the first use of one unresolved handle at the same time. The class is
// activated beforehand, so every lookup can succeed and a wrong answer can come only from the
// sharing.
TEST(DataSpecificationBuilder, ThreadsSharingOneSpecificationResolveItsClassSafely) {
    const char* name = "specification_test.SharedLazy";
    Class theClass = ClassBuilder(name).addAttribute("size", int32()).build();
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(theClass);
    // Built from the handle itself, so this side is resolved from the start and can serve all
    // rounds; the contest is about the shared specification alone.
    const Spec required = DataSpecificationBuilder<8192>().setClass(theClass).build(Access);

    for (int round = 0; round < 20; ++round) {
        // Fresh each round, so that every round starts from an unresolved handle.
        const Spec shared = DataSpecificationBuilder<8192>().setClass(name).build(Access);
        const ObjectFacet* facet = static_cast<const ObjectFacet*>(shared->facet());
        // A starting gate: a thread counts itself in and spins until the count is 0, so that the
        // first uses of the handle overlap and do not run one after the other.
        std::atomic<int> waiting{4};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The index is captured by value because the loop goes on changing it; the rest is
            // captured by reference and outlives the threads, which are joined within the round.
            threads.emplace_back([&, t] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0) {
                }
                for (int i = 0; i < 20; ++i) {
                    // Even threads resolve the class by asking for its name, odd ones through the
                    // class test of isCompatibleWith(), so two different paths meet on the same
                    // handle.
                    if (t % 2 == 0) {
                        if (std::string(facet->objectClassName()) != name) wrong.fetch_add(1);
                    } else if (!shared->isCompatibleWith(*required, true)) {
                        wrong.fetch_add(1);
                    }
                }
            });
        }
        // Joining comes before the count is read and before the locals captured by reference go
        // out of scope.
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_TRUE(facet->objectClass().adaptor()->isResolved());
    }
}

TEST(DataSpecificationBuilder, NullTextsLeaveSettingsUnchanged) {
    DataSpecificationBuilder<16384> list;
    list.setCollectionName("bag").setCollectionName(nullptr);
    EXPECT_EQ(list.collectionName(), "bag");
    DataSpecificationBuilder<4096> reference;
    // The cast selects the overload that takes a text, since setReferencedClass() accepts other
    // kinds of argument as well.
    reference.setReferencedClass("a.B").setReferencedClass(static_cast<const char*>(nullptr));
    reference.setInverseAttribute("owner").setInverseAttribute(nullptr);
    EXPECT_EQ(reference.className(), "a.B");
    EXPECT_EQ(reference.inverseAttributeName(), "owner");
    reference.setReferencedClass(7u);
    EXPECT_EQ(reference.classNumber(), 7u);
}

TEST(DataSpecificationBuilder, KeepsItsSettingsAfterAFailureAndBuildsAgain) {
    DataSpecificationBuilder<65536> builder;
    builder.setElementSpecification(int32());
    // The failed build must leave the element in place, so that adding the missing key is enough
    // for the next build to succeed.
    expectError([&] { builder.build(Access); }, 5, "Logical type Map requires a key specification, but none given.");
    EXPECT_NE(builder.elementSpecification(), nullptr);
    builder.setKeySpecification(int32());
    const Spec first = builder.build(Access);
    const Spec second = builder.build(Access);
    // The two results are separate objects with equal content; a builder can be used repeatedly
    // without its earlier results being handed out again.
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(*first == *second);
}

TEST(DataSpecificationBuilder, ACollectionMustFitTheRegisteredKindItNames) {
    const Spec listOfInts = DataSpecificationBuilder<16384>().setElementSpecification(int32()).build(Access);
    // Registration comes first because build() compares a collection with the kind registered
    // under its name at that moment.
    CollectionSpecificationBuilder()
        .setName("specification_test.IntBag")
        .setDescription("A bag of integers")
        .setDataSpecification(listOfInts)
        .buildAndRegister();

    const Spec fits = DataSpecificationBuilder<16384>()
                          .setElementSpecification(int32())
                          .setCollectionName("specification_test.IntBag")
                          .build(Access);
    EXPECT_STREQ(static_cast<const CollectionFacet*>(fits->facet())->collectionName(), "specification_test.IntBag");

    const Spec utf8 = DataSpecificationBuilder<16>()
                          .setEncoding(StringEncoding::Utf8)
                          .setStorage(StringStorage::Variable)
                          .build(Access);
    // The collection name is the same as in the build that succeeded and only the element differs,
    // so the element must be part of the comparison. The message shows the registered
    // specification first and the refused one second.
    expectError(
        [&] {
            DataSpecificationBuilder<16384>()
                .setElementSpecification(utf8)
                .setCollectionName("specification_test.IntBag")
                .build(Access);
        },
        47, "Collection \"specification_test.IntBag\" supports \"List<Int32>\", not \"List<Variable Utf8String>\".");
    // A set does not fit a list kind either.
    expectError(
        [&] {
            DataSpecificationBuilder<32768>()
                .setElementSpecification(int32())
                .setCollectionName("specification_test.IntBag")
                .build(Access);
        },
        47, "Collection \"specification_test.IntBag\" supports \"List<Int32>\", not \"Set<Int32>\".");
    // A name nobody registered is not checked.
    EXPECT_NO_THROW(DataSpecificationBuilder<16384>()
                        .setElementSpecification(utf8)
                        .setCollectionName("specification_test.Unregistered")
                        .build(Access));
}

}  // namespace
