#include <gtest/gtest.h>

#include <string>

#include "SchemaTestSupport.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/LookupClass.h"

using vela::data::Class;
using vela::data::ClassStatus;
using vela::data::lookupClass;
using vela::schema_provider::SchemaProvider;
using namespace schema_test;

namespace {

TEST(LookupClass, FindsAnActivatedClassByNameAndNumber) {
    const std::string scope = uniqueName("lookup");
    const std::string name = scope + ".B";
    Class defined = activateTransient(name, {"a"});
    EXPECT_EQ(lookupClass(name.c_str()).adaptor(), defined.adaptor());
    // "::" and "." separate scopes alike, so both spellings must reach the same adaptor.
    EXPECT_EQ(lookupClass((scope + "::B").c_str()).adaptor(), defined.adaptor());
    EXPECT_EQ(lookupClass(defined.classNumber()).adaptor(), defined.adaptor());
    EXPECT_EQ(lookupClass(name.c_str(), false, SchemaProvider::transientProvider()).adaptor(), defined.adaptor());
    EXPECT_FALSE(lookupClass((scope + ".Missing").c_str()));
}

TEST(LookupClass, AnEmptyNameGivesAnEmptyHandle) {
    EXPECT_FALSE(lookupClass(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(lookupClass(""));
    EXPECT_FALSE(lookupClass("", false, nullptr, true));
}

TEST(LookupClass, ANumberOfASchemaWithoutProviderGivesAnEmptyHandle) {
    // The top four bits choose the provider. No provider has 7 here, while 0xF belongs to the
    // transient provider, which has no class with so high a number.
    EXPECT_FALSE(lookupClass(0x70000001u));
    EXPECT_FALSE(lookupClass(0xF7FFFFFFu));
}

TEST(LookupClass, ALazyHandleResolvesOnceTheClassIsActivated) {
    const std::string scope = uniqueName("lazy");
    const std::string name = scope + ".Later";
    Class lazy = lookupClass((scope + "::Later").c_str(), false, nullptr, true);
    ASSERT_TRUE(lazy);
    EXPECT_FALSE(lazy.adaptor()->isResolved());
    // Until the class is found, the name is the one asked for, "::" included, and the number is 0.
    EXPECT_EQ(std::string(lazy.name()), scope + "::Later");
    EXPECT_EQ(lazy.classNumber(), 0u);
    expectReport([&] { lazy.status(); }, 23, "Cannot create object of a null class.");
    expectReport([&] { lazy.numberOfAttributes(); }, 23, "Cannot create object of a null class.");

    Class later = activateTransient(name, {"a", "b"});
    // status() does the switch to the real class, so the adaptor comparison has to come after it.
    EXPECT_EQ(lazy.status(), ClassStatus::Activated);
    EXPECT_EQ(lazy.adaptor(), later.adaptor());
    EXPECT_EQ(lazy.numberOfAttributes(), 2u);
    EXPECT_EQ(lazy.classNumber(), later.classNumber());
}

TEST(LookupClass, ALazyHandleByNumberResolvesToTheClass) {
    Class defined = activateTransient(uniqueName("lazy.ByNumber"));
    Class lazy = lookupClass(defined.classNumber(), true);
    EXPECT_NE(lazy.adaptor(), defined.adaptor());
    EXPECT_EQ(std::string(lazy.name()), defined.name());
    EXPECT_EQ(lazy.adaptor(), defined.adaptor());
}

TEST(LookupClass, ALazyHandleOfAnUnknownNumberKnowsOnlyItsNumber) {
    Class lazy = lookupClass(0xF7FFFFF0u, true);
    EXPECT_EQ(lazy.classNumber(), 0xF7FFFFF0u);
    EXPECT_STREQ(lazy.name(), "");
    expectReport([&] { lazy.isReferenceable(); }, 23, "Cannot create object of a null class.");
}

TEST(LookupClass, ALazyHandleOfNumberZeroHasNoName) {
    // With neither a name nor a number there is nothing to look up, so even name() and
    // classNumber() report.
    Class lazy = lookupClass(0u, true);
    expectReport([&] { lazy.name(); }, 23, "Cannot create object of a null class.");
    expectReport([&] { lazy.classNumber(); }, 23, "Cannot create object of a null class.");
}

TEST(LookupClass, ALazyHandleWithAProviderAsksOnlyThatProvider) {
    const std::string name = uniqueName("lazy.InProvider");
    Class lazy = lookupClass(name.c_str(), false, SchemaProvider::transientProvider(), true);
    EXPECT_EQ(lazy.provider(), SchemaProvider::transientProvider());
    Class defined = activateTransient(name);
    EXPECT_EQ(lazy.classNumber(), defined.classNumber());
    EXPECT_EQ(lazy.adaptor(), defined.adaptor());
}

TEST(LookupClass, AnUnresolvedLazyClassOrdersByNameOrNumber) {
    Class byName = lookupClass("lazy.order.M", false, nullptr, true);
    Class byNumber = lookupClass(0xF7FFFF00u, true);
    Class defined = activateTransient(uniqueName("lazy.order.N"));
    Class before = defineClass("lazy.order.A");
    EXPECT_GT(byName.adaptor()->compare(*before.adaptor()), 0);
    EXPECT_LT(byName.adaptor()->compare(*defined.adaptor()), 0);
    EXPECT_EQ(byNumber.adaptor()->compare(*defined.adaptor()),
              static_cast<int>(0xF7FFFF00u - defined.classNumber()));
    // An attribute orders before every class, seen from either side.
    Class withAttribute = defineClass("lazy.order.WithAttribute", {"a"});
    EXPECT_EQ(byName.adaptor()->compare(*withAttribute.attribute(0).adaptor()), 1);
    EXPECT_EQ(withAttribute.attribute(0).adaptor()->compare(*byName.adaptor()), -1);
    expectReport([&] { lookupClass(0u, true).adaptor()->compare(*defined.adaptor()); }, 23,
                 "Cannot create object of a null class.");
}

TEST(LookupClass, ADeletedClassDoesNotResolveALazyHandle) {
    const std::string name = uniqueName("lazy.Deleted");
    Class defined = activateTransient(name);
    // The handle is made while the class is active but first used after the deletion, so it has
    // nothing cached to fall back on.
    Class lazy = lookupClass(defined.classNumber(), true);
    SchemaProvider::transientProvider()->deleteClass(name.c_str());
    expectReport([&] { lazy.status(); }, 23, "Cannot create object of a null class.");
    EXPECT_FALSE(lazy.adaptor()->isResolved());
}

TEST(LookupProvider, AnswersTheTransientProviderForItsNamesAndNumbers) {
    SchemaProvider* transient = SchemaProvider::transientProvider();
    // A null or empty name means the transient provider here, whereas lookupClass answers such
    // names with an empty handle.
    EXPECT_EQ(SchemaProvider::lookupProvider(static_cast<const char*>(nullptr)), transient);
    EXPECT_EQ(SchemaProvider::lookupProvider(""), transient);
    EXPECT_EQ(SchemaProvider::lookupProvider("Transient"), transient);
    EXPECT_EQ(SchemaProvider::lookupProvider(0xF0000005u), transient);
    // Provider names are matched by case.
    EXPECT_EQ(SchemaProvider::lookupProvider("transient"), nullptr);
    EXPECT_EQ(SchemaProvider::lookupProvider(0x70000000u), nullptr);
}

}  // namespace
