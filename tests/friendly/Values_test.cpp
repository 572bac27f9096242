// valueOf, get and set: free values of every native type and handle kind,
// and the public typed access on free and bound Variables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/friendly/FriendlyTestSupport.h"
#include "vela/kaData125.h"

using namespace vela::data;
using friendly_test::raised;

namespace {

// Each native type: valueOf gives a free Variable of its standard
// specification, and get gives the value back.
template <class T>
void expectNative(const T& value, const char* specificationText) {
    SCOPED_TRACE(specificationText);
    const Variable v = valueOf(value);
    ASSERT_FALSE(v.isNull());
    EXPECT_FALSE(v.isDataBound());
    EXPECT_EQ(v.specification()->toString(), std::string(specificationText));
    EXPECT_TRUE(get<T>(v) == value);
}

TEST(ValueOf, HoldsEveryNativeTypeUnderItsStandardSpecification) {
    expectNative(true, SpecificationForBase<bool>::get()->toString());
    expectNative('x', SpecificationForBase<char>::get()->toString());
    expectNative(u'\u00e9', SpecificationForBase<char16_t>::get()->toString());
    expectNative(U'\U0001F600', SpecificationForBase<char32_t>::get()->toString());
    expectNative(static_cast<signed char>(-5), "Int8");
    expectNative(static_cast<unsigned char>(250), "UInt8");
    expectNative(static_cast<short>(-1200), "Int16");
    expectNative(static_cast<unsigned short>(65000), "UInt16");
    expectNative(-70000, "Int32");
    expectNative(4000000000u, "UInt32");
    expectNative(-5000000000LL, "Int64");
    expectNative(18000000000000000000ULL, "UInt64");
    expectNative(2.5f, "Float32");
    expectNative(-1.25, "Float64");
    expectNative(DotNetDecimal::parse("12.50"), SpecificationForBase<DotNetDecimal>::get()->toString());
    expectNative(Date(1969, 7, 20), SpecificationForBase<Date>::get()->toString());
    expectNative(Time(13, 5, 9, 20, 250, DateTimeKind::Utc), SpecificationForBase<Time>::get()->toString());
    expectNative(DateTime(Date(2026, 12, 25), Time(4, 0, 0, 0, 0, DateTimeKind::Utc)),
                 SpecificationForBase<DateTime>::get()->toString());
    expectNative(Interval(1, 2, 3, 4, 5), SpecificationForBase<Interval>::get()->toString());
    const Guid id = Guid::create();
    expectNative(id, SpecificationForBase<Guid>::get()->toString());
}

// std::int64_t and std::size_t are long types here, which the typed access
// does not name: they move as the long long of their width.
TEST(ValueOf, TakesTheLongTypesAsLongLong) {
    const Variable signed64 = valueOf(std::int64_t{-5000000000});
    EXPECT_EQ(signed64.specification()->toString(), std::string("Int64"));
    EXPECT_EQ(get<std::int64_t>(signed64), -5000000000);
    const Variable size = valueOf(std::size_t{7});
    EXPECT_EQ(size.specification()->toString(), std::string("UInt64"));
    EXPECT_EQ(get<std::size_t>(size), 7u);
}

TEST(ValueOf, SharesTheAdaptorOfEachHandleKind) {
    List list = createList(listOf(specificationOf<int>()));
    Set set = createSet(setOf(specificationOf<int>()));
    Map map = createMap(mapOf(specificationOf<int>(), specificationOf<double>()));
    Class theClass = activateClass(ClassBuilder(friendly_test::uniqueName("Handles").c_str())
                                       .addAttribute("n", specificationOf<int>())
                                       .build());
    Object object = createTransientObject(theClass);
    Reference reference = createReference(object, false);

    const Variable listValue = valueOf(list);
    const Variable setValue = valueOf(set);
    const Variable mapValue = valueOf(map);
    const Variable objectValue = valueOf(object);
    const Variable referenceValue = valueOf(reference);
    const Variable classValue = valueOf(theClass);
    for (const Variable* v : {&listValue, &setValue, &mapValue, &objectValue, &referenceValue, &classValue})
        EXPECT_FALSE(v->isDataBound());

    EXPECT_EQ(get<List>(listValue).adaptor(), list.adaptor());
    EXPECT_EQ(get<Set>(setValue).adaptor(), set.adaptor());
    EXPECT_EQ(get<Map>(mapValue).adaptor(), map.adaptor());
    EXPECT_EQ(get<Object>(objectValue).adaptor(), object.adaptor());
    EXPECT_EQ(get<Reference>(referenceValue).adaptor(), reference.adaptor());
    EXPECT_EQ(get<Class>(classValue).name(), theClass.name());
    EXPECT_EQ(listValue.specification(), list.specification());
    EXPECT_EQ(objectValue.specification(), theClass.objectSpecification());

    // Sharing: a change through the handle is seen through the Variable.
    list.append(4);
    EXPECT_EQ(get<List>(listValue).size(), 1u);
}

// A free Variable takes what is assigned to it: assigning another list to
// valueOf(list) rebinds the Variable and leaves the first list alone.
TEST(ValueOf, IsFreeSoAssignmentRebindsInsteadOfCopyingIntoTheHandle) {
    const auto ints = listOf(specificationOf<int>());
    List first = createList(ints);
    List second = createList(ints);
    first.append(1);
    second.append(2);
    second.append(3);
    Variable v = valueOf(first);
    v = valueOf(second);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(get<List>(v).adaptor(), second.adaptor());
}

TEST(ValueOf, AnEmptyHandleReportsNullAdaptorWithItsKind) {
    EXPECT_EQ(raised([] { valueOf(List()); }), "DATA 29: NULL List component.");
    EXPECT_EQ(raised([] { valueOf(Object()); }), "DATA 29: NULL Object component.");
    EXPECT_EQ(raised([] { valueOf(Reference()); }), "DATA 29: NULL Reference component.");
    EXPECT_EQ(raised([] { valueOf(Map()); }), "DATA 29: NULL Map component.");
}

TEST(GetAndSet, WriteThroughABoundVariableGivenAsATemporary) {
    List numbers = createList(listOf(specificationOf<short>()));
    numbers.append(1);
    set(numbers[0], 1200);  // an rvalue: the element the list hands out
    EXPECT_EQ(get<int>(numbers[0]), 1200);
    EXPECT_EQ(get<long long>(numbers[0]), 1200);
    // The conversions and range errors are the typed access's own.
    EXPECT_EQ(raised([&] { set(numbers[0], 70000); }),
              "SUPPORT 1: Value 70000 of value is out of the range -32768 to 32767.");
    EXPECT_EQ(get<int>(numbers[0]), 1200);
    EXPECT_EQ(raised([&] { set(numbers[0], 2.5); }).substr(0, 8), "DATA 27:");
}

TEST(GetAndSet, AFreeVariableBecomesWhatIsSet) {
    Variable v = valueOf(5);
    set(v, 2.5);
    EXPECT_EQ(v.specification()->toString(), std::string("Float64"));
    List list = createList(listOf(specificationOf<int>()));
    set(v, list);
    EXPECT_EQ(get<List>(v).adaptor(), list.adaptor());
    set(v, valueOf(true));
    EXPECT_TRUE(get<bool>(v));
    // An empty Variable reads as the type's default, as the typed access does.
    EXPECT_EQ(get<int>(Variable()), 0);
}

// A bound list Variable given a handle takes a copy of its elements.
TEST(GetAndSet, SettingAHandleIntoABoundVariableCopiesTheValue) {
    const auto ints = listOf(specificationOf<int>());
    Class theClass = activateClass(
        ClassBuilder(friendly_test::uniqueName("Copies").c_str()).addAttribute("items", ints).build());
    Object object = createTransientObject(theClass);
    List source = createList(ints);
    source.append(7);
    source.append(8);
    set(object["items"], source);
    const List items = object.get<List>("items");
    EXPECT_NE(items.adaptor(), source.adaptor());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.get<int>(1), 8);
    EXPECT_EQ(raised([&] { set(object["items"], createSet(setOf(specificationOf<int>()))); }).substr(0, 8),
              "DATA 27:");
}

}  // namespace
