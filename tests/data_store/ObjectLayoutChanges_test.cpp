// Transient objects made after their class changed: every object takes the
// attributes its class has when it is made, whatever objects of the class
// were made before, and the objects made before keep theirs.
#include <gtest/gtest.h>

#include <string>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using vela::data::Class;
using vela::data::Object;
using vela::data::Variable;

namespace {

bool hasValue(Object& object, const char* name) {
    Variable value;
    object.adaptor()->attributeValue(name, value);
    return !value.isNull();
}

TEST(ObjectLayoutChanges, AnObjectMadeAfterAnAttributeWasDeletedLacksIt) {
    const std::string name = uniqueName("Shrinking");
    const Class shrinking = activateClass(name, {{"a", int32()}, {"b", int32()}, {"c", float64()}});
    Object before = vela::data::createTransientObject(shrinking);
    write<int>(before["b"], 7);

    vela::schema_provider::SchemaProvider::transientProvider()->deleteAttribute(name.c_str(), "b");
    ASSERT_EQ(shrinking.numberOfAttributes(), 2u);
    Object after = vela::data::createTransientObject(shrinking);

    EXPECT_FALSE(hasValue(after, "b"));
    EXPECT_TRUE(hasValue(after, "a"));
    EXPECT_TRUE(hasValue(after, "c"));
    write<int>(after["a"], 3);
    EXPECT_EQ(Access::get<int>(after["a"]), 3);
    // The object made before keeps the value it had.
    ASSERT_TRUE(hasValue(before, "b"));
    EXPECT_EQ(Access::get<int>(before["b"]), 7);
}

TEST(ObjectLayoutChanges, AnUnactivatedClassCopiedOverGivesItsNewAttributesToLaterObjects) {
    Class target = defineClass(uniqueName("Target"), {{"x", int32()}});
    Object before = vela::data::createTransientObject(target);
    const Class source = defineClass(uniqueName("Source"), {{"y", float64()}, {"z", int16()}});

    target.adaptor()->setEqualTo(*source.adaptor());
    ASSERT_EQ(target.numberOfAttributes(), 2u);
    Object after = vela::data::createTransientObject(target);

    EXPECT_FALSE(hasValue(after, "x"));
    ASSERT_TRUE(hasValue(after, "y"));
    ASSERT_TRUE(hasValue(after, "z"));
    write<int>(after["z"], -5);
    EXPECT_EQ(Access::get<int>(after["z"]), -5);
    // Through the class's own attribute handle too.
    Variable z;
    after.adaptor()->attributeValue(target.attribute(1).adaptor(), z);
    EXPECT_EQ(Access::get<int>(z), -5);
    EXPECT_TRUE(hasValue(before, "x"));
    EXPECT_FALSE(hasValue(before, "y"));
}

}  // namespace
