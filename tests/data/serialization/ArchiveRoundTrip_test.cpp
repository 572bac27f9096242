// Values written with SerializeVariable and read back with
// DeserializeVariable: every Basic type, collections, objects, classes and
// attributes, and what the reader leaves or clears.
#include "ArchiveTestSupport.h"

#include <cmath>
#include <limits>

#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/Time.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/LookupClass.h"

namespace {

using namespace archive_test;
using namespace vela::data;

// Writes values to archive text, reads them back and compares the result with the original, both
// by value and by what a plain comparison would miss: specification, null state, and whether a new
// object or the same one came back. Most tests go through the helpers `archived` and `readBack`;
// one puts several Variables into a Boost archive of its own, where the stream must be attached
// before the first item. Identifiers may be left out, and then writer and reader must be told the
// same, since the items differ. Further tests fix what becomes of a Variable when the archive
// holds nothing to put into it: some codes clear it, a reference that cannot be kept leaves it
// alone.
struct BasicCase {
    const char* name;
    Variable value;
};

// Chosen for the places where a text form could lose something: the ends of integer ranges, floats
// with no short decimal form, infinities, and a null of each type that has one here. Not-a-number
// is missing because it does not equal itself and so cannot be checked by comparison; it has a
// test of its own.
std::vector<BasicCase> basicCases() {
    Guid::Impl bytes{};
    // Sixteen different bytes, 255 down to 240, so a swapped or repeated byte changes the value.
    for (int i = 0; i < 16; ++i) bytes.data[i] = static_cast<unsigned char>(255 - i);
    // The unsigned 64-bit maximum is written as -1 and must still come back unsigned. The parsed
    // decimal has the digits of 2^96 - 1, so it fills its whole 96-bit number while also carrying
    // a scale of 15 and a sign. The offset -330 is -5 hours 30 minutes, a negative one that is not
    // a whole number of hours.
    return {
        {"true", freeValue<bool>(true)},
        {"false", freeValue<bool>(false)},
        {"char", freeValue<char>('z')},
        {"8-bit character above 127", freeValue<char>(static_cast<char>(0xE9))},
        {"signed 8-bit minimum", freeValue<signed char>(-128)},
        {"signed 16-bit", freeValue<short>(-32768)},
        {"signed 32-bit", freeValue<int>(-7)},
        {"signed 64-bit minimum", freeValue<long long>(std::numeric_limits<long long>::min())},
        {"unsigned 8-bit", freeValue<unsigned char>(255)},
        {"unsigned 16-bit", freeValue<unsigned short>(65535)},
        {"unsigned 32-bit", freeValue<unsigned int>(4294967295u)},
        {"unsigned 64-bit maximum", freeValue<unsigned long long>(~0ULL)},
        {"32-bit float", freeValue<float>(0.1f)},
        {"64-bit float", freeValue<double>(-1.0 / 3.0)},
        {"64-bit float, smallest subnormal", freeValue<double>(std::numeric_limits<double>::denorm_min())},
        {"64-bit infinity", freeValue<double>(-std::numeric_limits<double>::infinity())},
        {"32-bit infinity", freeValue<float>(std::numeric_limits<float>::infinity())},
        {"decimal", freeValue<DotNetDecimal>(DotNetDecimal::parse("-79228162514264.337593543950335"))},
        {"decimal maximum", freeValue<DotNetDecimal>(DotNetDecimal::MaxValue)},
        {"null decimal", freeValue<DotNetDecimal>(DotNetDecimal::Null)},
        {"date", freeValue<Date>(Date(2024, 2, 29))},
        {"last date", freeValue<Date>(Date::MaxValue)},
        {"null date", freeValue<Date>(Date())},
        {"time", freeValue<Time>(Time(23, 59, 59, 999, DateTimeKind::Utc))},
        {"null time", freeValue<Time>(Time())},
        {"date-time, local", freeValue<DateTime>(DateTime(2001, 2, 3, 4, 5, 6, 7, DateTimeKind::Local))},
        {"date-time, unspecified", freeValue<DateTime>(DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Unspecified))},
        {"null date-time", freeValue<DateTime>(DateTime())},
        {"date-time with offset +02:00", freeValue<DateTimeOffset>(DateTimeOffset(2020, 1, 1, 10, 0, 0, 120))},
        {"date-time with offset -05:30", freeValue<DateTimeOffset>(DateTimeOffset(2020, 6, 1, 0, 0, 0, -330))},
        {"null date-time with offset", freeValue<DateTimeOffset>(DateTimeOffset())},
        {"interval", freeValue<Interval>(Interval(1, 2, 3, 4, 5))},
        {"negative interval", freeValue<Interval>(Interval(-123456789LL))},
        {"null interval", freeValue<Interval>(Interval::nullValue())},
        {"guid", freeValue<Guid>(Guid(bytes))},
    };
}

TEST(ArchiveRoundTrip, EveryBasicTypeReadsBackEqualWithItsSpecification) {
    // The temporary vector lives until the loop ends, so the references into it stay valid.
    for (BasicCase& c : basicCases()) {
        Variable back = readBack(archived(c.value));
        // Stops here if nothing was read, since the checks below need a value.
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(c.value.compare(back), 0) << c.name << ": " << archived(c.value);
        // A null decimal or date is a value of its type and not an empty Variable; it must come
        // back as the same kind of null.
        EXPECT_EQ(back.isNullValue(), c.value.isNullValue()) << c.name;
        // Free values come back under the same standard specification.
        EXPECT_EQ(back.specification(), c.value.specification()) << c.name;
    }
}

TEST(ArchiveRoundTrip, NotANumberReadsBackAsNotANumber) {
    Variable back = readBack(archived(freeValue<double>(std::nan(""))));
    // Not-a-number compares unequal to everything, itself included, so only std::isnan can confirm
    // it.
    EXPECT_TRUE(std::isnan(Access::get<double>(back)));
    // The sign and payload bits are not checked; the text need only say that the value is not a
    // number.
    back = readBack(archived(freeValue<float>(-std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(Access::get<float>(back)));
}

TEST(ArchiveRoundTrip, TimesAndDateTimesKeepTheirKindsAndOffsets) {
    Variable time = readBack(archived(freeValue<Time>(Time(1, 2, 3, DateTimeKind::Local))));
    // The kind is asked for directly, so the test does not depend on whether comparing two times
    // takes it into account.
    EXPECT_EQ(Access::get<Time>(time).kind(), DateTimeKind::Local);
    Variable dateTime = readBack(archived(freeValue<DateTime>(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc))));
    EXPECT_EQ(Access::get<DateTime>(dateTime).kind(), DateTimeKind::Utc);
    Variable offset = readBack(archived(freeValue<DateTimeOffset>(DateTimeOffset(2020, 1, 1, 10, 0, 0, 120))));
    EXPECT_EQ(Access::get<DateTimeOffset>(offset).offsetMinutes(), 120);
    // The hour is still the 10 that was passed in together with the offset of 120 minutes: it has
    // not been shifted to the hour at offset 0.
    EXPECT_EQ(Access::get<DateTimeOffset>(offset).hour(), 10);
}

TEST(ArchiveRoundTrip, BasicValuesOfOtherLayoutsReadBackAsTheirValue) {
    // A data-bound Int16 slot and a Date of another encoding are read through
    // the typed reads; they come back as free values that compare equal.
    Specification int16Spec = int16();
    // This Variable is made from a specification and so is bound to it, unlike the free values
    // that freeValue makes.
    Variable slot(int16Spec.get());
    Access::set<short>(slot, -5);
    Variable back = readBack(archived(slot));
    EXPECT_EQ(slot.compare(back), 0);
    // The archive holds the value but not the binding, so the reader gives back a free value.
    EXPECT_FALSE(back.isDataBound());
}

TEST(ArchiveRoundTrip, ReadingIntoADataBoundVariableConvertsIntoIt) {
    Specification int16Spec = int16();
    Variable slot(int16Spec.get());
    // An Int32 arrives at an Int16 slot; 300 fits 16 bits, so the conversion succeeds. An unbound
    // Variable would have taken over the archive's own type instead.
    readInto(archived(freeValue<int>(300)), slot);
    // The slot keeps its own specification, which shows that the value was assigned into it and
    // did not replace it.
    EXPECT_EQ(slot.specification(), int16Spec.get());
    EXPECT_EQ(Access::get<short>(slot), 300);
}

TEST(ArchiveRoundTrip, ListSetAndMapReadBackAsNewCollectionsOfTheSameSpecification) {
    Specification listSpec = list(int32());
    Specification setSpec = DataSpecificationBuilder<32768>().setElementSpecification(float64()).build(
        DataSpecificationLevel::Access);
    // The map's elements are lists, so its record contains another collection's record and its
    // entries contain whole list values.
    Specification mapSpec = DataSpecificationBuilder<65536>()
                                .setKeySpecification(int32())
                                .setElementSpecification(list(int16()))
                                .build(DataSpecificationLevel::Access);
    List numbers = createList(listSpec);
    // Deliberately unsorted: a list must keep the order of its elements.
    for (int n : {3, 1, 2}) numbers.append(freeValue<int>(n));
    Set reals = createSet(setSpec);
    for (double d : {2.5, -1.0, 1e300}) reals.add(freeValue<double>(d));
    Map lists = createMap(mapSpec);
    List inner = createList(list(int16()));
    inner.append(freeValue<short>(9));
    lists.add(freeValue<int>(1), holding(inner));
    // The second entry is an empty list, which must come back as a list with no elements and not
    // as nothing.
    lists.add(freeValue<int>(2), holding(createList(list(int16()))));

    for (Variable original : {holding(numbers), holding(reals), holding(lists)}) {
        Variable back = readBack(archived(original));
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(original.compare(back), 0) << archived(original);
        // Equal content could also come from a second handle to the same collection; different
        // accessors show that a new one was built.
        EXPECT_NE(Access::currentAccessor(back), Access::currentAccessor(original));
        // The specification read from the record equals the original both ways.
        EXPECT_TRUE(*back.specification() == *original.specification());
        // Compared in both directions because equality is asked of the left-hand specification,
        // and the one read from a record is a different object from the original.
        EXPECT_TRUE(*original.specification() == *back.specification());
        EXPECT_STREQ(back.specification()->toString(), original.specification()->toString());
    }
}

TEST(ArchiveRoundTrip, TransientObjectOfAClassWithSeveralAttributes) {
    std::string linked = uniqueName("Linked");
    activateClass(linked, {{"a", int32()}});
    Class theClass = activateClass(uniqueName("Several"), {{"count", int32()},
                                                           {"ratio", float64()},
                                                           {"small", int16()},
                                                           {"numbers", list(int32())},
                                                           {"link", referenceTo(linked)}});
    Object object = createTransientObject(theClass);
    write<int>(object["count"], 42);
    write<double>(object["ratio"], 0.25);
    write<short>(object["small"], -2);
    // The list is the object's own, reached through the attribute, so what is appended here
    // becomes part of the object.
    List numbers = Access::get<List>(object["numbers"]);
    numbers.append(freeValue<int>(5));
    numbers.append(freeValue<int>(6));

    Variable back = readBack(archived(holding(object)));
    Object copy = Access::get<Object>(back);
    ASSERT_TRUE(copy);
    // The copy must be an object of its own, not the original found again.
    EXPECT_NE(copy.adaptor(), object.adaptor());
    EXPECT_EQ(copy.getClass().name(), std::string(theClass.name()));
    // Compares the two objects as a whole; the checks after it name single members, so a failure
    // shows which part was lost.
    EXPECT_EQ(holding(object).compare(back), 0);
    EXPECT_EQ(Access::get<int>(copy["count"]), 42);
    EXPECT_EQ(Access::get<List>(copy["numbers"]).size(), 2u);
    // The reference was never set; it stays a null reference.
    EXPECT_TRUE(Access::get<Reference>(copy["link"]).isNull());
}

// Each object's class is written from a handle of its own that lives as long
// as the archive: the embedded objects of an object keep their own classes
// (a handle made on the spot for each would be recognised by its reused
// address as the class written before), and a class met again is written
// by reference.
TEST(ArchiveRoundTrip, ObjectsOfDifferentClassesKeepTheirClasses) {
    std::string first = uniqueName("First");
    std::string second = uniqueName("Second");
    activateClass(first, {{"a", int32()}});
    activateClass(second, {{"b", int16()}, {"c", int16()}});
    // First, Second, First: the middle member would show a class wrongly taken from the one
    // before, the last member a class that is met again and written by reference.
    Class outer = activateClass(uniqueName("Outer"), {{"p", embedded(first)},
                                                     {"q", embedded(second)},
                                                     {"r", embedded(first)},
                                                     {"n", int32()}});
    Object object = createTransientObject(outer);
    write<int>(Access::get<Object>(object["p"])["a"], 1);
    // Only `c`, the second attribute of Second, is set. If the member were read back with the
    // class First, this value would have no place.
    write<short>(Access::get<Object>(object["q"])["c"], 2);
    write<int>(Access::get<Object>(object["r"])["a"], 3);
    write<int>(object["n"], 4);

    Variable back = readBack(archived(holding(object)));
    Object copy = Access::get<Object>(back);
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy.getClass().name(), outer.name());
    EXPECT_EQ(Access::get<Object>(copy["p"]).getClass().name(), first);
    EXPECT_EQ(Access::get<Object>(copy["q"]).getClass().name(), second);
    EXPECT_EQ(Access::get<Object>(copy["r"]).getClass().name(), first);
    EXPECT_EQ(holding(object).compare(back), 0);
}

TEST(ArchiveRoundTrip, ClassAndAttributeValuesAreLookedUpByNumber) {
    Class theClass = activateClass(uniqueName("Numbered"), {{"x", int32()}, {"y", int32()}});
    Variable back = readBack(archived(holding(theClass)));
    // The class is found again by its number, so no copy of it is made and the numbers must be
    // equal.
    EXPECT_EQ(Access::get<Class>(back).classNumber(), theClass.classNumber());

    // Attributes are counted from 0, so this is the second one, `y`. The first would not reveal a
    // reader that ignores the position.
    Attribute y = theClass.attribute(1);
    back = readBack(archived(holding(y)));
    EXPECT_STREQ(Access::get<Attribute>(back).name(), "y");
}

// What is written must read back: the writer stops at the depth the reader
// stops at.
TEST(ArchiveRoundTrip, ValuesNestedDeeperThanTheReaderTakesAreRefusedWhenWritten) {
    Specification spec = int32();
    std::vector<Variable> levels{freeValue<int>(1)};
    // Each round wraps the previous value in a list whose specification wraps the previous
    // specification. After 100 rounds there are 100 lists around the number, 101 values in all.
    for (int depth = 0; depth < 100; ++depth) {
        spec = list(spec);
        List level = createList(spec);
        level.append(levels.back());
        // Kept in the vector so that the next round can put this level into its own list.
        levels.push_back(holding(level));
    }
    // The writer raises the message that the reader gives for archives nested too deep, so nothing
    // is written that could not be read again.
    EXPECT_EQ(raised([&] { archived(levels.back()); }),
              "36: Values nest deeper than the 100 levels an archive may hold: value.");
}

// Variables are Boost serialization types: a program can put several into
// an archive of its own, with no tokens between their items.
TEST(ArchiveRoundTrip, VariablesInAnArchiveOfTheirOwn) {
    Class theClass = activateClass(uniqueName("Own"), {{"a", int32()}});
    Object object = createTransientObject(theClass);
    write<int>(object["a"], 8);
    std::stringstream text;
    {
        // The inner block ends the archive's life before the text is looked at, since Boost may
        // still write to the stream when the archive is destroyed. Without a header the text
        // starts directly with the first value's items.
        boost::archive::text_oarchive archive(text, boost::archive::no_header);
        // Must come before the first Variable: texts are written and read through the stream,
        // which a Boost archive does not hand out itself.
        vela::data::serialization::attachArchiveStream(archive, text);
        const Variable first = freeValue<int>(7);
        const Variable second = holding(object);
        // The same Variable is written twice on purpose, to see what becomes of a class, and of an
        // object, met a second time.
        archive << first << second << second;
    }
    // The seven characters of the first Int32 are followed by a blank and not by a line break, so
    // the next value goes on in the same line.
    EXPECT_EQ(text.str().substr(0, 8), "4 1 4 7 ");
    Variable first, second, third;
    {
        // The same flag as when writing; with a header expected, Boost would take the first items
        // for its signature.
        boost::archive::text_iarchive archive(text, boost::archive::no_header);
        vela::data::serialization::attachArchiveStream(archive, text);
        // Nothing in the text marks where a value ends. The reader must consume exactly the items
        // of each, or the next one would start in the wrong place.
        archive >> first >> second >> third;
    }
    EXPECT_EQ(Access::get<int>(first), 7);
    EXPECT_EQ(holding(object).compare(second), 0);
    // The class is written the second time by reference; each object is new.
    EXPECT_EQ(holding(object).compare(third), 0);
    // Only the class is shared within the archive. The object is written out in full both times,
    // so two separate objects come back.
    EXPECT_NE(Access::currentAccessor(second), Access::currentAccessor(third));
}

// Raw text and texts need the archive's stream; an archive that was not
// given it says so instead of guessing.
TEST(ArchiveRoundTrip, AnArchiveWithoutItsStreamSaysSo) {
    // A string of two characters: its length can be read as an ordinary item, but its characters
    // need the stream.
    std::stringstream text("16 2 2 ab");
    boost::archive::text_iarchive archive(text, boost::archive::no_header);
    Variable value;
    EXPECT_EQ(raised([&] { archive >> value; }), "36: Archive without its stream: archive.");
}

TEST(ArchiveRoundTrip, EmptyVariableWritesCodeZeroAndReadsBackCleared) {
    EXPECT_EQ(archived(Variable()), "0\n");
    // Starts with a value, so the check shows that reading code 0 empties the Variable and does
    // not merely leave it empty.
    Variable target = freeValue<int>(1);
    readInto(archived(Variable()), target);
    EXPECT_TRUE(target.isNull());
}

TEST(ArchiveRoundTrip, CodesWithoutItemsClearTheVariable) {
    // Each text is a code with no items behind it. The reader accepts it as a complete value that
    // carries nothing, and clears the target instead of raising an error.
    for (const char* text : {"131072\n", "262144\n", "524288\n", "2097152\n", "0\n"}) {
        Variable target = freeValue<int>(1);
        readInto(text, target);
        EXPECT_TRUE(target.isNull()) << text;
    }
}

// A reference that cannot be kept (null, or to a transient object, or
// persistent but written without identifier) leaves the Variable as it was
// and reads exactly the items written.
TEST(ArchiveRoundTrip, ReferencesWrittenAsNothingLeaveTheVariable) {
    Class theClass = activateClass(uniqueName("Referenced"), {{"a", int32()}});
    Object transientObject = createTransientObject(theClass);
    // A reference to an object that exists only in memory has no identifier an archive could keep.
    Reference toTransient = createReference(transientObject, false);
    Object persistentObject = createPersistentObject(theClass);
    Reference toPersistent = createReference(persistentObject, false);
    Specification refSpec = referenceTo(theClass.name());
    Variable nullReference;
    // Gives the Variable a reference specification but no data, which makes it a null reference.
    // An empty Variable would be written as code 0 instead.
    Access::setVariable(nullReference, nullptr, refSpec.get(),
                        vela::data::details::dataStoreAdaptorComponent(refSpec.get()));

    // The first item after the code says whether the reference is null, and the second whether its
    // object is transient. A persistent one would go on with its identifier, but that is left out
    // here, so "4096 0 0" is complete.
    struct Case {
        const char* name;
        Variable value;
        const char* text;
    } cases[] = {
        {"null reference", nullReference, "4096 1\n"},
        {"reference to a transient object", holding(toTransient), "4096 0 1\n"},
        {"persistent reference without identifier", holding(toPersistent), "4096 0 0\n"},
    };
    for (Case& c : cases) {
        // Identifiers are omitted for all three cases, though only the persistent reference would
        // have one.
        std::string text = archived(c.value, true);
        EXPECT_EQ(text, c.text) << c.name;
        // A Boolean follows directly. If the reader took one item too many or too few, this second
        // value would come out wrong.
        std::stringstream stream(text + "1 1\n");
        Variable target = freeValue<int>(5);
        // Must match the writing side: told to expect identifiers, the reader would look for one
        // after "4096 0 0" and take items of the Boolean for it.
        DeserializeVariable(stream, target, true, 0);
        // Still the 5 from before, in contrast to the codes without items, which clear the
        // Variable.
        EXPECT_EQ(Access::get<int>(target), 5) << c.name;
        // The next Variable starts right after the items.
        DeserializeVariable(stream, target, true, 0);
        EXPECT_TRUE(Access::get<bool>(target)) << c.name;
    }
}

TEST(ArchiveRoundTrip, PersistentObjectsAndReferencesByIdentifier) {
    Class theClass = activateClass(uniqueName("Kept"), {{"a", int32()}});
    Object object = createPersistentObject(theClass);
    write<int>(object["a"], 17);
    Variable back = readBack(archived(holding(object)));
    // The same adaptor means that the identifier led back to the very object that was written, not
    // to a copy with equal members.
    EXPECT_EQ(Access::get<Object>(back).adaptor(), object.adaptor());

    Reference reference = createReference(object, false);
    back = readBack(archived(holding(reference)));
    // The reference may be a new one, so what is compared is the object it leads to.
    EXPECT_EQ(Access::get<Reference>(back).referencedObject().adaptor(), object.adaptor());
}

TEST(ArchiveRoundTrip, PersistentObjectWithoutIdentifierReadsBackAsATransientCopy) {
    Class theClass = activateClass(uniqueName("Copied"), {{"a", int32()}, {"b", float64()}});
    Object object = createPersistentObject(theClass);
    write<int>(object["a"], 3);
    write<double>(object["b"], 1.5);
    // Identifiers are left out on both sides. Without one the reader cannot find the original
    // again, so it has to build an object from the members.
    Variable back = readBack(archived(holding(object), true), true);
    Object copy = Access::get<Object>(back);
    ASSERT_TRUE(copy);
    // A different adaptor and yet an equal value: this is a copy, the opposite of what happens
    // when the identifier is written.
    EXPECT_NE(copy.adaptor(), object.adaptor());
    EXPECT_EQ(holding(object).compare(back), 0);
}

// A list keeps its length when an element reference cannot be kept.
TEST(ArchiveRoundTrip, ElementReferencesWrittenAsNothingComeBackNull) {
    Class theClass = activateClass(uniqueName("Element"), {{"a", int32()}});
    Object target = createTransientObject(theClass);
    List references = createList(list(referenceTo(theClass.name())));
    // The target is transient, so the list's only element is written as a reference that cannot be
    // kept.
    references.append(holding(createReference(target, false)));
    Variable back = readBack(archived(holding(references)));
    List copy = Access::get<List>(back);
    // Dropping the element would shift the positions of those after it, so the count must stay 1.
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(copy.size(), 1u);
    // On its own such a reference leaves the Variable as it was; a new list has no earlier value
    // to keep, so the element is a null reference.
    EXPECT_TRUE(Access::get<Reference>(copy[0]).isNull());
}

}  // namespace
