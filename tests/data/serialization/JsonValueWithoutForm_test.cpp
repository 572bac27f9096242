// A value whose layout has no native type (a category, a character of no
// known width) visits nothing: its JSON text is null, not an empty text,
// which no reader takes for JSON. (Such values only stand alone: neither an
// object nor a collection holds them.)
#include <gtest/gtest.h>

#include <string>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"

using namespace serialization_test;
using namespace vela::data;

namespace {

TEST(JsonValueWithoutForm, IsNull) {
    const boost::intrusive_ptr<DataSpecification> widthless =
        DataSpecificationBuilder<2>().build(DataSpecificationLevel::Compare);
    const Variable character(widthless.get());
    const Variable category(SpecificationForLogicalType<4047>::get());
    for (const Variable* v : {&character, &category}) {
        EXPECT_EQ(json(*v), "null");
        EXPECT_EQ(json(*v, 1), "null");
        EXPECT_TRUE(parsed(json(*v)).is_null());
    }
}

}  // namespace
