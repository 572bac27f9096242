// Attribute values of transient objects found by name and by handle in the
// class's shared layout: every name, and only exact names, finds its value;
// a handle of another class goes by its name; values of every width lie
// side by side without touching each other; and threads that make the
// first objects of a class at once each get objects of that class.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/Guid.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using vela::data::Class;
using vela::data::Object;
using vela::data::SpecificationForBase;
using vela::data::Variable;

namespace {

Specification standard(vela::data::DataSpecification* spec) { return Specification(spec); }

// Names that share beginnings, differ only in case or are long, with
// values of every width: one byte values beside eight byte ones.
const std::vector<std::string>& names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> made = {"a", "ab", "abc", "A", "AB", "b", "ba", "_", "z9"};
        for (int i = 0; i < 30; ++i) made.push_back("field" + std::to_string(i));
        made.push_back(std::string(200, 'q'));
        return made;
    }();
    return all;
}

Specification specOf(std::size_t index) {
    switch (index % 6) {
        case 0: return standard(SpecificationForBase<signed char>::get());
        case 1: return standard(SpecificationForBase<bool>::get());
        case 2: return standard(SpecificationForBase<short>::get());
        case 3: return standard(SpecificationForBase<float>::get());
        case 4: return standard(SpecificationForBase<long long>::get());
        default: return standard(SpecificationForBase<unsigned char>::get());
    }
}

// The value attribute `index` is given: -1 in every byte of its width for
// the first, then small numbers that tell the attributes apart.
long long valueOf(std::size_t index, int round) {
    switch (index % 6) {
        case 1: return (index + round) % 2;
        case 5: return static_cast<long long>((index * 7 + round) % 256);
        default: return round == 0 ? -1 : static_cast<long long>(index) + round;
    }
}

Class wideClass() {
    Attributes attributes;
    for (std::size_t i = 0; i < names().size(); ++i) attributes.emplace_back(names()[i].c_str(), specOf(i));
    return activateClass(uniqueName("Wide"), attributes);
}

void writeAll(Object& object, int round) {
    for (std::size_t i = 0; i < names().size(); ++i) {
        Variable target = object[names()[i].c_str()];
        ASSERT_FALSE(target.isNull()) << names()[i];
        // Through a conversion from a wider type, as applications write.
        if (i % 6 == 1)
            Access::set<bool>(target, valueOf(i, round) != 0);
        else if (i % 6 == 3)
            target = freeValue<double>(static_cast<double>(valueOf(i, round)));
        else
            target = freeValue<long long>(valueOf(i, round));
    }
}

// The integer attribute `index` holds, read at its own width.
long long integerOf(const Variable& value, std::size_t index) {
    switch (index % 6) {
        case 0: return Access::get<signed char>(value);
        case 2: return Access::get<short>(value);
        case 4: return Access::get<long long>(value);
        default: return Access::get<unsigned char>(value);
    }
}

void expectAll(Object& object, const Class& theClass, int round) {
    for (std::size_t i = 0; i < names().size(); ++i) {
        SCOPED_TRACE(names()[i]);
        Variable byName = object[names()[i].c_str()];
        Variable byHandle;
        object.adaptor()->attributeValue(theClass.lookupAttribute(names()[i].c_str()).adaptor(), byHandle);
        for (const Variable* read : {&byName, &byHandle}) {
            if (i % 6 == 1)
                EXPECT_EQ(Access::get<bool>(*read), valueOf(i, round) != 0);
            else if (i % 6 == 3)
                EXPECT_EQ(Access::get<float>(*read), static_cast<float>(valueOf(i, round)));
            else
                EXPECT_EQ(integerOf(*read, i), valueOf(i, round));
        }
    }
}

TEST(ObjectLayoutLookups, EveryNameFindsItsOwnValueAndValuesOfEveryWidthStayApart) {
    const Class wide = wideClass();
    Object object = vela::data::createTransientObject(wide);
    for (int round = 0; round < 3; ++round) {
        writeAll(object, round);
        expectAll(object, wide, round);
    }
    // Only exact names are attributes.
    for (const char* missing : {"", "Ab", "abcd", "aB", "field30", "q", "FIELD1"}) {
        Variable value = object[missing];
        EXPECT_TRUE(value.isNull()) << missing;
    }
}

TEST(ObjectLayoutLookups, AHandleOfAnotherClassGoesByItsName) {
    const Class mine = activateClass(uniqueName("Mine"), {{"x", int16()}, {"y", float64()}});
    const Class other = activateClass(uniqueName("Other"), {{"y", int32()}, {"x", int32()}, {"zz", int32()}});
    Object object = vela::data::createTransientObject(mine);
    write<int>(object["x"], 12);

    Variable x;
    object.adaptor()->attributeValue(other.lookupAttribute("x").adaptor(), x);
    ASSERT_FALSE(x.isNull());
    EXPECT_STREQ(x.specification()->toString(), "Int16");  // this object's attribute
    EXPECT_EQ(Access::get<int>(x), 12);
    Variable y;
    object.adaptor()->attributeValue(other.lookupAttribute("y").adaptor(), y);
    EXPECT_STREQ(y.specification()->toString(), "Float64");
    Variable zz = freeValue<int>(1);
    object.adaptor()->attributeValue(other.lookupAttribute("zz").adaptor(), zz);
    EXPECT_TRUE(zz.isNull());
}

TEST(ObjectLayoutLookups, ThreadsMakingTheFirstObjectsOfAClassAtOnceEachGetThem) {
    constexpr int Threads = 4;
    for (int trial = 0; trial < 20; ++trial) {
        const Class wide = wideClass();
        std::atomic<int> ready{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < Threads) {
                }
                for (int n = 0; n < 20; ++n) {
                    Object object = vela::data::createTransientObject(wide);
                    const int round = (t + n) % 3;
                    writeAll(object, round);
                    expectAll(object, wide, round);
                    if (::testing::Test::HasFailure()) failures.fetch_add(1);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        ASSERT_EQ(failures.load(), 0);
    }
}

}  // namespace
