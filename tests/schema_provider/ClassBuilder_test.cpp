/*
 * Exercises the class builder by chaining calls on it and reading the result back through the
 * built class handle. A builder gathers a name, attributes, an optional superclass name and the
 * embeddable setting, and its one successful build() hands out the class and closes it to further
 * changes. Refused calls go through expectReport, which is given the call, a number and the
 * message text. The tests need no provider, since the classes they build are not activated.
 */
#include <gtest/gtest.h>

#include <string>

#include "SchemaTestSupport.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/schema_provider/ClassBuilder.h"

using vela::data::Attribute;
using vela::data::Class;
using vela::data::ClassBuilder;
using vela::data::ClassStatus;
using vela::data::DataSpecificationLevel;
using namespace schema_test;

namespace {

const std::string kDuplicateBuild = "Build has already been called on this builder; build can only be called once.";

// Checks both sides of the limit: 500 characters are kept whole, 501 are refused by the
// constructor.
TEST(ClassBuilder, AcceptsNamesOfUpTo500Characters) {
    const std::string longest(500, 'n');
    Class built = ClassBuilder(longest.c_str()).build();
    EXPECT_EQ(std::string(built.name()), longest);

    // The message quotes only the first 500 characters, so the trailing x must not appear in it.
    const std::string tooLong = longest + "x";
    expectReport([&] { ClassBuilder builder(tooLong.c_str()); }, 34,
                 "Class name starting with \"" + longest +
                     "\" exceeds maximimum class name length of 500 characters");
}

TEST(ClassBuilder, RefusesAMissingName) {
    expectReport([] { ClassBuilder builder(nullptr); }, 36, "NULL: name.");
    expectReport([] { ClassBuilder builder(""); }, 36, "NULL: name.");
}

// Positions count from 0 but ids from 1, so "b" is at position 1 with id 2. Code that mixes the
// two up reads the neighbouring attribute.
TEST(ClassBuilder, NumbersAttributesInOrderOfAddition) {
    Class built = ClassBuilder("builder.Pair").addAttribute("a", int32()).addAttribute("b", utf8()).build();
    ASSERT_EQ(built.numberOfAttributes(), 2u);
    EXPECT_STREQ(built.attribute(0).name(), "a");
    EXPECT_EQ(built.attribute(0).id(), 1u);
    EXPECT_STREQ(built.attribute(1).name(), "b");
    EXPECT_EQ(built.attribute(1).id(), 2u);
    EXPECT_EQ(built.lookupAttribute("b").id(), 2u);
    EXPECT_STREQ(built.attribute(1).attributeValueSpecification()->toString(), "Variable Utf8String");
    EXPECT_EQ(built.attribute(0).declaringClassId(), 0u);
}

// One builder takes all the refusals in turn, so a refused call that left something behind would
// show in the final count.
TEST(ClassBuilder, RefusesBadAttributesAndLeavesTheClassAsItWas) {
    ClassBuilder builder("builder.Refusals");
    builder.addAttribute("a", int32());
    Specification compareLevel = vela::data::DataSpecificationBuilder<4>()
                                     .setEncoding(vela::data::IntegerEncoding::Signed)
                                     .setStorage(vela::data::IntegerStorage::Bits32)
                                     .build(DataSpecificationLevel::Compare, false);
    expectReport([&] { builder.addAttribute("a", int32()); }, 15, "An attribute with name \"a\" already exists.");
    // "b" is a name not yet taken, so the duplicate check cannot be what refuses this call or the
    // next.
    expectReport([&] { builder.addAttribute("b", compareLevel); }, 18,
                 "Variable specifcation for attribute must be access level.");
    expectReport([&] { builder.addAttribute("b", nullptr); }, 42, "NULL data specification.");
    expectReport([&] { builder.addAttribute(nullptr, int32()); }, 28, "NULL value.");
    expectReport([&] { builder.addAttribute("", int32()); }, 28, "NULL value.");
    // Only the first "a" counts.
    EXPECT_EQ(builder.build().numberOfAttributes(), 1u);
}

TEST(ClassBuilder, BuildsOnlyOnce) {
    ClassBuilder builder("builder.Once");
    Class built = builder.build();
    EXPECT_TRUE(built);
    expectReport([&] { builder.build(); }, 17, kDuplicateBuild);
    // The arguments here would be accepted before build(), so the refusal comes from the builder's
    // state alone.
    expectReport([&] { builder.addAttribute("a", int32()); }, 17, kDuplicateBuild);
    expectReport([&] { builder.setEmbeddable(); }, 17, kDuplicateBuild);
    expectReport([&] { builder.setSuperclass("builder.Base"); }, 17, kDuplicateBuild);
    // A null name is still the first thing refused.
    expectReport([&] { builder.addAttribute(nullptr, int32()); }, 28, "NULL value.");
}

TEST(ClassBuilder, BuildsAnUnactivatedClassKnownToNoProvider) {
    Class plain = ClassBuilder("builder.Plain").build();
    EXPECT_EQ(plain.status(), ClassStatus::Unactivated);
    EXPECT_EQ(plain.classNumber(), 0u);
    EXPECT_TRUE(plain.isReferenceable());
    EXPECT_EQ(plain.superclassName(), nullptr);
    EXPECT_EQ(plain.superclassNumber(), 0u);

    // No class "builder.Base" is built here, yet build() succeeds: the superclass is recorded by
    // name, not looked up.
    Class embeddable = ClassBuilder("builder.Embedded").setEmbeddable().setSuperclass("builder.Base").build();
    EXPECT_FALSE(embeddable.isReferenceable());
    EXPECT_STREQ(embeddable.superclassName(), "builder.Base");

    // An empty name clears the superclass set before it, and the class then answers null rather
    // than an empty string.
    Class cleared = ClassBuilder("builder.Cleared").setSuperclass("builder.Base").setSuperclass("").build();
    EXPECT_EQ(cleared.superclassName(), nullptr);
}

TEST(ClassBuilder, CopiesAreIndependentBuilders) {
    ClassBuilder original("builder.Original");
    original.addAttribute("a", int32());

    // Starts under another name to show that assignment replaces the name along with the
    // attributes.
    ClassBuilder copy("builder.Other");
    copy = original;
    copy.addAttribute("b", int32()).setEmbeddable();
    copy = copy;  // assigning a builder to itself keeps its class

    // Both builds succeed because the copy was taken before either one; building the original does
    // not close the copy.
    Class fromOriginal = original.build();
    Class fromCopy = copy.build();
    EXPECT_NE(fromOriginal.adaptor(), fromCopy.adaptor());
    EXPECT_STREQ(fromCopy.name(), "builder.Original");
    EXPECT_EQ(fromOriginal.numberOfAttributes(), 1u);
    EXPECT_TRUE(fromOriginal.isReferenceable());
    EXPECT_EQ(fromCopy.numberOfAttributes(), 2u);
    EXPECT_FALSE(fromCopy.isReferenceable());
    // Numbering carries on from the copied attribute: "a" has id 1, so "b" gets 2.
    EXPECT_EQ(fromCopy.attribute(1).id(), 2u);

    // A copy of a built builder is built as well; each releases only its own
    // handle when it goes.
    ClassBuilder copyOfBuilt(original);
    expectReport([&] { copyOfBuilt.build(); }, 17, kDuplicateBuild);
    ClassBuilder assigned("builder.Assigned");
    assigned = original;
    expectReport([&] { assigned.build(); }, 17, kDuplicateBuild);
}

TEST(ClassBuilder, TheBuiltClassOutlivesItsBuilder) {
    Class built;
    {
        ClassBuilder builder("builder.Survivor");
        builder.addAttribute("a", int32());
        built = builder.build();
    }
    // The builder's own reference went with it at the end of the block, leaving the one held by
    // `built`. A count of 2 would mean that the builder leaked its reference.
    EXPECT_EQ(built.adaptor()->referenceCount(), 1);
    EXPECT_STREQ(built.attribute(0).name(), "a");
}

}  // namespace
