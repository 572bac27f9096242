/*
 * Examines finished specifications: their text, numeric kind, packed primitive, equality,
 * compatibility, facets, reference counts and the walk a visitor takes through them. Small
 * functions at the top make the specifications, with AnyTypeBuilder for types and raw layout
 * values chosen at run time. Equality and compatibility are asked of the left specification about
 * the right one, and the answer can change when the two are swapped, so many tests ask in both
 * directions. The last namespace goes through the factory instead of the builders to get compounds
 * whose facet is missing or of another class.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataSpecificationTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFactory.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DataSpecificationVisitor.h"
#include "vela/data/StandardSpecifications.h"

using namespace vela::data;
using specification_test::expectError;
using specification_test::makeClass;
using Spec = boost::intrusive_ptr<DataSpecification>;

namespace {

constexpr auto Access = DataSpecificationLevel::Access;
constexpr auto Compare = DataSpecificationLevel::Compare;

Spec integer(IntegerEncoding::type encoding, IntegerStorage::type storage,
             DataSpecificationLevel::type level = Access) {
    return DataSpecificationBuilder<4>().setEncoding(encoding).setStorage(storage).build(level, false);
}
Spec int32() { return integer(IntegerEncoding::Signed, IntegerStorage::Bits32); }
Spec int64() { return integer(IntegerEncoding::Signed, IntegerStorage::Bits64); }
Spec float64() {
    return DataSpecificationBuilder<8>().setEncoding(RealEncoding::Float).setStorage(RealStorage::Bits64).build(Access);
}
Spec string(StringEncoding::type encoding, StringStorage::type storage, DataSpecificationLevel::type level = Access) {
    return DataSpecificationBuilder<16>().setEncoding(encoding).setStorage(storage).build(level);
}
Spec utf8() { return string(StringEncoding::Utf8, StringStorage::Variable); }
// A null name leaves the collection name unset, since the setter ignores null, so the default
// makes an unnamed list.
Spec listOf(Spec element, const char* name = nullptr) {
    return DataSpecificationBuilder<16384>().setElementSpecification(element).setCollectionName(name).build(Access);
}
// A map's value is what the builder calls its element. A null key is accepted at Compare level
// only; at Access level it would report error 5.
Spec mapOf(Spec key, Spec value, DataSpecificationLevel::type level = Access) {
    return DataSpecificationBuilder<65536>().setKeySpecification(key).setElementSpecification(value).build(level);
}
Spec objectOf(const Class& theClass) { return DataSpecificationBuilder<8192>().setClass(theClass).build(Access); }

// A builder of any logical type, unions of bits included, that takes the
// encoding, storage and class as given; build() applies the checks and makes
// the facet as for every builder.
class AnyTypeBuilder : public DataSpecificationBuilderBase {
public:
    // The typed builders fix the logical type as a template argument; here it is an ordinary
    // value, so tests can loop over types and combine their bits.
    explicit AnyTypeBuilder(LogicalType::type type, unsigned short encoding = 0, unsigned short storage = 0)
        : DataSpecificationBuilderBase(type) {
        storeEncoding(encoding);
        storeStorage(storage);
    }
    AnyTypeBuilder& setClass(const Class& theClass) {
        storeClass(theClass);
        return *this;
    }
};
// Compare is the default level because most callers ask for categories or incomplete layouts,
// which Access level refuses.
Spec ofType(LogicalType::type type, unsigned short encoding = 0, unsigned short storage = 0,
            DataSpecificationLevel::type level = Compare) {
    return AnyTypeBuilder(type, encoding, storage).build(level);
}

TEST(DataSpecificationText, NamesEachKindOfSpecification) {
    struct Case {
        Spec spec;
        const char* text;
    };
    // The rows fix which settings show in the text. An integer needs its encoding to show sign and
    // width, so 16 bits without an encoding is plain Integer. A string puts its storage before its
    // encoding and leaves out whichever is unspecified. List, set, map and collection write their
    // nested specifications in angle brackets, while a sequence does not show its element.
    const Case cases[] = {
        {int32(), "Int32"},
        {integer(IntegerEncoding::Unsigned, IntegerStorage::Bits64), "UInt64"},
        {integer(IntegerEncoding::Unsigned, IntegerStorage::Bits8), "UInt8"},
        {integer(IntegerEncoding::Unspecified, IntegerStorage::Bits16, Compare), "Integer"},
        {float64(), "Float64"},
        {DataSpecificationBuilder<8>().setEncoding(RealEncoding::Float).setStorage(RealStorage::Bits32).build(Access),
         "Float32"},
        {DataSpecificationBuilder<8>()
             .setEncoding(RealEncoding::DotNetDecimal)
             .setStorage(RealStorage::Bits128)
             .build(Access),
         "Decimal"},
        {DataSpecificationBuilder<8>().build(Compare), "Real"},
        {DataSpecificationBuilder<2>()
             .setEncoding(CharacterEncoding::Binary)
             .setStorage(CharacterStorage::Bits16)
             .build(Access),
         "Char16"},
        {string(StringEncoding::Utf16, StringStorage::Fixed, Compare), "Fixed Utf16String"},
        {string(StringEncoding::Unspecified, StringStorage::Unspecified, Compare), "String"},
        {string(StringEncoding::Byte, StringStorage::Optimized, Compare), "Optimized ByteString"},
        {utf8(), "Variable Utf8String"},
        {string(StringEncoding::Utf32, StringStorage::Unspecified, Compare), "Utf32String"},
        {DataSpecificationBuilder<1>().build(Compare), "Boolean"},
        {DataSpecificationBuilder<256>().setEncoding(DateTimeEncoding::Vela).build(Access), "DateTime"},
        {DataSpecificationBuilder<4096>().build(Compare), "Reference"},
        {listOf(float64()), "List<Float64>"},
        {listOf(listOf(int32())), "List<List<Int32>>"},
        {mapOf(utf8(), int32()), "Map<Variable Utf8String, Int32>"},
        {DataSpecificationBuilder<32768>().setElementSpecification(int64()).build(Access), "Set<Int64>"},
        {DataSpecificationBuilder<114688>().setElementSpecification(int32()).build(Compare), "Collection<Int32>"},
        {DataSpecificationBuilder<131072>().setElementSpecification(int32()).build(Access), "Sequence"},
        {ofType(LogicalType::Numeric), "Numeric"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.spec->toString(), c.text);
}

// The question mark keeps the position of what is missing: a map with a value but no key still
// shows two places, so it cannot be mistaken for one that lacks its value.
TEST(DataSpecificationText, MissingNestedSpecificationsAreWrittenAsQuestionMarks) {
    EXPECT_STREQ(DataSpecificationBuilder<16384>().build(Compare)->toString(), "List<?>");
    EXPECT_STREQ(DataSpecificationBuilder<65536>().setElementSpecification(int32()).build(Compare)->toString(),
                 "Map<?, Int32>");
}

TEST(DataSpecificationText, IsComputedOnceAndStaysPut) {
    const Spec spec = listOf(int32());
    const char* first = spec->toString();
    // Compares addresses, not characters. The text is kept by the specification, so a pointer from
    // an earlier call stays usable while the specification lives.
    EXPECT_EQ(spec->toString(), first);
}

// The first call computes the text, so threads that arrive together could each make one. All of
// them have to end up with the same stored text.
TEST(DataSpecificationText, ThreadsAskingAFreshSpecificationAllGetTheOneText) {
    constexpr int threadCount = 8;
    for (int round = 0; round < 20; ++round) {
        // A new specification in each round, because once the text has been computed there is
        // nothing left to compete for. The nesting makes the text longer to put together, as it
        // includes those of the inner maps and list.
        const Spec spec = mapOf(utf8(), listOf(mapOf(int32(), float64())));
        std::atomic<int> waiting{threadCount};
        // Sized before the threads start: each thread writes its own slot and the vector never
        // grows, so no lock is needed.
        std::vector<const char*> seen(threadCount, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < threadCount; ++i) {
            // The index is captured by value, as the loop changes it while earlier threads are
            // still running.
            threads.emplace_back([&, i] {
                // Start together, so that the first calls overlap.
                waiting.fetch_sub(1);
                while (waiting.load() > 0) {
                }
                seen[i] = spec->toString();
            });
        }
        // After the joins the slots can be read without further synchronization.
        for (std::thread& t : threads) t.join();
        for (const char* text : seen) {
            // Equal characters would not be enough here: two threads that each stored a text of
            // their own would show up as two addresses.
            EXPECT_EQ(text, seen[0]);
            EXPECT_STREQ(text, "Map<Variable Utf8String, List<Map<Int32, Float64>>>");
        }
    }
}

TEST(DataSpecificationNumericKind, FollowsTheWidthAndSignednessOfAccessLevelNumbers) {
    struct Case {
        Spec spec;
        unsigned short kind;
    };
    // The kinds rise with the width, signed before unsigned, and the floating-point type comes
    // after the integers of 32 bits and again after those of 64 bits: 4, 5, 6 and then 7, 8, 9.
    // 65535 means no kind. It is given for non-numbers, for a float whose storage is neither 32
    // nor 64 bits, and for integers at Compare level even if their layout is complete.
    const Case cases[] = {
        {integer(IntegerEncoding::Signed, IntegerStorage::Bits8), 0},
        {integer(IntegerEncoding::Unsigned, IntegerStorage::Bits8), 1},
        {integer(IntegerEncoding::Signed, IntegerStorage::Bits16), 2},
        {integer(IntegerEncoding::Unsigned, IntegerStorage::Bits16), 3},
        {int32(), 4},
        {integer(IntegerEncoding::Unsigned, IntegerStorage::Bits32), 5},
        {DataSpecificationBuilder<8>().setEncoding(RealEncoding::Float).setStorage(RealStorage::Bits32).build(Access),
         6},
        {int64(), 7},
        {integer(IntegerEncoding::Unsigned, IntegerStorage::Bits64), 8},
        {float64(), 9},
        // The decimal has no kind of its own: it is compared as a decimal.
        {DataSpecificationBuilder<8>()
             .setEncoding(RealEncoding::DotNetDecimal)
             .setStorage(RealStorage::Bits128)
             .build(Access),
         65535},
        {integer(IntegerEncoding::Unspecified, IntegerStorage::Bits32, Compare), 65535},
        {integer(IntegerEncoding::Signed, IntegerStorage::Bits32, Compare), 65535},
        {ofType(LogicalType::Real, RealEncoding::Float, 2, Access), 65535},
        {utf8(), 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(c.spec->numericKind(), c.kind) << c.spec->toString();
}

TEST(DataSpecificationPrimitive, PacksSingleTypesAndRefusesCategories) {
    EXPECT_EQ(int32()->primitive(), Primitive::create(LogicalType::Integer, 4, 1));
    // The type is shifted by 10 bits, the storage by 5, and the encoding stays lowest. Integer is
    // 4, its third bit, and goes in as 3; the 64-bit storage value 8 is the fourth bit and goes in
    // as 4; signed is 1. That gives 3072 + 128 + 1 = 3201.
    EXPECT_EQ(static_cast<unsigned short>(int64()->primitive()), (3 << 10) + (4 << 5) + 1);
    // A primitive has room for the position of one type bit, so these unions of several types have
    // no packed form and yield None.
    const LogicalType::type categories[] = {LogicalType::Sequenceable, LogicalType::Numeric,
                                            LogicalType::Basic,        LogicalType::ObjectOrReference,
                                            LogicalType::Collection,   LogicalType::Schema,
                                            LogicalType::Accessor,     LogicalType::All};
    for (LogicalType::type category : categories) EXPECT_EQ(ofType(category)->primitive(), Primitive::None);
    // Simple is not one of them: it packs its lowest bit, Boolean.
    const Primitive simple = ofType(LogicalType::Simple)->primitive();
    EXPECT_NE(simple, Primitive::None);
    EXPECT_EQ(simple.logicalType(), LogicalType::Boolean);
}

TEST(DataSpecificationEquality, ComparesTypeEncodingAndStorageButNotLevel) {
    // The two differ in nothing but the level, which equality leaves out; compare
    // specificationLevel() separately where it matters.
    EXPECT_TRUE(*int32() == *integer(IntegerEncoding::Signed, IntegerStorage::Bits32, Compare));
    EXPECT_FALSE(*int32() == *int64());
    EXPECT_FALSE(*int32() == *integer(IntegerEncoding::Unsigned, IntegerStorage::Bits32));
    EXPECT_FALSE(*int32() == *float64());
    const Spec spec = listOf(int32());
    // A specification compared with itself, facet included; the negated operator must agree with
    // the plain one here and below.
    EXPECT_TRUE(*spec == *spec);
    EXPECT_FALSE(*spec != *spec);
    EXPECT_TRUE(*int32() != *int64());
}

TEST(DataSpecificationEquality, ComparesWhatTheFacetsHold) {
    struct Case {
        const char* what;
        Spec a;
        Spec b;
        bool equal;
    };
    // The first two share a name but not a number, which shows that equality of class facets goes
    // by the name.
    const Class person = makeClass("Person", 1);
    const Class samePerson = makeClass("Person", 2);
    const Class animal = makeClass("Animal", 3);
    // A null inverse name stays unset, and a null identifier is replaced by the standard one
    // during the build. Rows that pass null for the identifier therefore compare references with
    // equal identifiers, leaving the inverse name to decide.
    auto reference = [](const char* inverse, Spec identifier) {
        return DataSpecificationBuilder<4096>()
            .setInverseAttribute(inverse)
            .setIdentifierSpecification(identifier)
            .build(Compare);
    };
    // The length reaches the facet as a storage size one larger, so 10 and 11 are compared as 11
    // and 12.
    auto fixedString = [](unsigned short length) {
        return DataSpecificationBuilder<16>()
            .setEncoding(StringEncoding::Utf8)
            .setStorage(StringStorage::Fixed)
            .setFixedLength(length)
            .build(Access);
    };
    // In most unequal rows the two sides differ in one respect, so a failure points to the field
    // that was not compared. The rows against none need Compare level for the side that lacks its
    // element, key or class.
    const Case cases[] = {
        {"equal elements", listOf(int32()), listOf(int32()), true},
        {"different elements", listOf(int32()), listOf(int64()), false},
        {"element against none", listOf(int32()), DataSpecificationBuilder<16384>().build(Compare), false},
        {"different collection names", listOf(int32(), "a"), listOf(int32(), "b"), false},
        {"equal collection names", listOf(int32(), "a"), listOf(int32(), "a"), true},
        {"different list sizes", listOf(int32()),
         DataSpecificationBuilder<16384>()
             .setStorage(ListStorage::Fixed)
             .setFixedStorageSize(4)
             .setElementSpecification(int32())
             .build(Access),
         false},
        {"equal maps", mapOf(utf8(), int32()), mapOf(utf8(), int32()), true},
        {"maps differing only in their keys", mapOf(utf8(), int32()), mapOf(int64(), int32()), false},
        {"map key against none", mapOf(utf8(), int32()), mapOf(nullptr, int32(), Compare), false},
        {"different fixed lengths", fixedString(10), fixedString(11), false},
        {"equal fixed lengths", fixedString(10), fixedString(10), true},
        {"classes of one name", objectOf(person), objectOf(samePerson), true},
        {"classes of other names", objectOf(person), objectOf(animal), false},
        {"class against none", objectOf(person), DataSpecificationBuilder<8192>().build(Compare), false},
        {"both without class", DataSpecificationBuilder<8192>().build(Compare),
         DataSpecificationBuilder<8192>().build(Compare), true},
        {"different inverse attributes", reference("owner", nullptr), reference("parent", nullptr), false},
        {"equal inverse attributes", reference("owner", nullptr), reference("owner", nullptr), true},
        {"different identifiers", reference(nullptr, int32()), reference(nullptr, int64()), false},
        {"sequences of other elements",
         DataSpecificationBuilder<131072>().setElementSpecification(int32()).build(Access),
         DataSpecificationBuilder<131072>().setElementSpecification(utf8()).build(Access), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*c.a == *c.b, c.equal) << c.what;
        // The left facet decides, so both orders are checked; for specifications made by builders
        // they have to agree.
        EXPECT_EQ(*c.b == *c.a, c.equal) << c.what << " (reversed)";
    }
}

TEST(DataSpecificationEquality, FacetsOfAnotherLogicalTypeOrClassAreNotEqual) {
    const Spec list = listOf(int32());
    // A null facet is a valid argument and counts as different, so callers need not test for it
    // first.
    EXPECT_FALSE(list->facet()->equals(nullptr));
    // Both facets hold an Int32 element; only the logical type separates a list from a set here.
    EXPECT_FALSE(list->facet()->equals(DataSpecificationBuilder<32768>().setElementSpecification(int32()).build(
                                           Access)->facet()));
}

TEST(DataSpecificationCompatibility, EveryLogicalTypeBitMustBeAllowed) {
    // 12 is 4 + 8, the bits of Integer and Real. A candidate fits if its bits all lie within the
    // required ones: 4 lies within 12, but 12 does not lie within 4, which is why the reversed
    // test below fails.
    const Spec numeric = SpecificationForLogicalType<12>::get();
    EXPECT_TRUE(int32()->isCompatibleWith(*numeric, true));
    EXPECT_TRUE(float64()->isCompatibleWith(*numeric, true));
    EXPECT_FALSE(numeric->isCompatibleWith(*int32(), true));
    // The bit of a string, 16, is outside 12. The last argument governs the test of classes alone,
    // so passing false does not relax the test of the type.
    EXPECT_FALSE(utf8()->isCompatibleWith(*numeric, false));
    // Encoding, storage and level are not compared.
    EXPECT_TRUE(int64()->isCompatibleWith(*integer(IntegerEncoding::Unsigned, IntegerStorage::Bits8, Compare), true));
}

TEST(DataSpecificationCompatibility, KeysAndElementsMustMatchWhereTheRequiredOneNamesThem) {
    const Spec keyed = mapOf(int32(), utf8());
    // Compare level is needed to leave out the key; the values are the same in both maps, so only
    // the key can cause a mismatch.
    const Spec keyless = mapOf(nullptr, utf8(), Compare);
    // A required map that names no key is not a wildcard: its missing key matches a missing key,
    // so neither order fits.
    EXPECT_FALSE(keyed->isCompatibleWith(*keyless, false));
    EXPECT_FALSE(keyless->isCompatibleWith(*keyed, false));
    // To accept several key types the required map has to name a wider key. The key is tested like
    // a specification of its own, so Int32 fits Numeric but, as the next check shows, not the
    // other way round.
    EXPECT_TRUE(keyed->isCompatibleWith(*mapOf(SpecificationForLogicalType<12>::get(), utf8(), Compare), false));
    EXPECT_FALSE(mapOf(SpecificationForLogicalType<12>::get(), utf8(), Compare)->isCompatibleWith(*keyed, false));

    const Spec listOfNumbers = DataSpecificationBuilder<16384>()
                                   .setElementSpecification(SpecificationForLogicalType<12>::get())
                                   .build(Compare);
    // The element follows the same direction as the key: a narrower element on the left fits a
    // wider one on the right.
    EXPECT_TRUE(listOf(int32())->isCompatibleWith(*listOfNumbers, false));
    EXPECT_FALSE(listOf(utf8())->isCompatibleWith(*listOfNumbers, false));
    EXPECT_FALSE(listOfNumbers->isCompatibleWith(*listOf(int32()), false));
    // A required list whose facet names no element accepts only lists that
    // name none either, and a list that names none cannot show the element
    // asked for.
    EXPECT_FALSE(listOf(int32())->isCompatibleWith(*DataSpecificationBuilder<16384>().build(Compare), false));
    EXPECT_FALSE(DataSpecificationBuilder<16384>().build(Compare)->isCompatibleWith(*listOf(int32()), false));
    // Lists and sets fit a required collection of matching elements.
    const Spec collectionOfInts = DataSpecificationBuilder<114688>().setElementSpecification(int32()).build(Compare);
    // 114688 is 16384 + 32768 + 65536, the List, Set and Map bits, so lists and sets pass the type
    // test. Their elements are then compared with the collection's, although the three facets
    // belong to different types.
    EXPECT_TRUE(listOf(int32())->isCompatibleWith(*collectionOfInts, false));
    EXPECT_TRUE(DataSpecificationBuilder<32768>().setElementSpecification(int32()).build(Access)->isCompatibleWith(
        *collectionOfInts, false));
}

TEST(DataSpecificationCompatibility, ASubclassStandsForItsSuperclassWhenClassesAreChecked) {
    const Class animal = makeClass("Animal", 1);
    // TestClass keeps a plain pointer to its superclass, so animal has to stay alive for as long
    // as dog is used.
    const Class dog = makeClass("Dog", 2, &animal);
    const Class stone = makeClass("Stone", 3);
    const Spec animals = objectOf(animal);
    const Spec dogs = objectOf(dog);
    const Spec anyObject = DataSpecificationBuilder<8192>().build(Compare);

    // The class of the left side must be the required class or descend from it. This holds for a
    // dog where an animal is asked for, for a class with itself, and not in the opposite
    // direction.
    EXPECT_TRUE(dogs->isCompatibleWith(*animals, true));
    EXPECT_TRUE(animals->isCompatibleWith(*animals, true));
    EXPECT_FALSE(animals->isCompatibleWith(*dogs, true));
    EXPECT_FALSE(objectOf(stone)->isCompatibleWith(*animals, true));
    // With false the class test is left out, so even the direction refused above passes and only
    // type, keys and elements count.
    EXPECT_TRUE(animals->isCompatibleWith(*dogs, false));
    // A required object without a class accepts objects of every class, unlike a required list
    // without an element. The next check is the reverse: with the class test on, a candidate has
    // to name a class.
    EXPECT_TRUE(objectOf(stone)->isCompatibleWith(*anyObject, true));
    EXPECT_FALSE(anyObject->isCompatibleWith(*animals, true));
    EXPECT_TRUE(anyObject->isCompatibleWith(*animals, false));

    // References check their classes the same way.
    auto referenceTo = [](const Class& theClass) {
        // The references are made at Compare level from class handles, so the class test works on
        // the adaptors of this test and needs no lookup.
        return AnyTypeBuilder(LogicalType::Reference).setClass(theClass).build(Compare);
    };
    EXPECT_TRUE(referenceTo(dog)->isCompatibleWith(*referenceTo(animal), true));
    EXPECT_FALSE(referenceTo(animal)->isCompatibleWith(*referenceTo(dog), true));
    // A value that names no class of its own cannot show the class asked for.
    EXPECT_FALSE(DataSpecificationBuilder<4096>().build(Compare)->isCompatibleWith(*referenceTo(animal), true));
}

TEST(DataSpecificationCompatibility, AClassNamedButNotFoundIsNoClassToMatch) {
    // No class of these names or numbers exists: the facets hold stand-ins
    // whose lookups find nothing.
    auto objectNamed = [](const char* name) { return DataSpecificationBuilder<8192>().setClass(name).build(Access); };
    auto referenceNumbered = [](unsigned number) {
        return DataSpecificationBuilder<4096>().setReferencedClass(number).build(Access);
    };
    const Spec nowhere = objectNamed("specification_test.Nowhere");
    const Spec animals = objectOf(makeClass("Animal", 1));
    struct Case {
        const char* what;
        Spec candidate;
        Spec required;
        bool compatible;
    };
    // Without a class to ask for its superclasses, only the name or number that was given can be
    // compared: equal ones match, and different ones do not, even though neither was found. A
    // class that exists never matches one that does not, in either order. Where nothing is
    // required, the missing class does not matter.
    const Case cases[] = {
        {"a candidate whose class is not found", nowhere, animals, false},
        {"a required class that is not found", animals, nowhere, false},
        {"another class that is not found", nowhere, objectNamed("specification_test.Elsewhere"), false},
        {"the same name, not found", nowhere, objectNamed("specification_test.Nowhere"), true},
        {"itself", nowhere, nowhere, true},
        {"the same number, not found", referenceNumbered(0xF0FFFFF1u), referenceNumbered(0xF0FFFFF1u), true},
        {"another number, not found", referenceNumbered(0xF0FFFFF1u), referenceNumbered(0xF0FFFFF2u), false},
        {"a required specification without class", nowhere, DataSpecificationBuilder<8192>().build(Compare), true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so that a call that throws also fails the
        // comparison two lines below.
        bool compatible = !c.compatible;
        // A lookup that finds nothing has to end in an answer, not in an exception, when the
        // question is compatibility.
        EXPECT_NO_THROW(compatible = c.candidate->isCompatibleWith(*c.required, true)) << c.what;
        EXPECT_EQ(compatible, c.compatible) << c.what;
        // Without the class test the classes are not looked at.
        EXPECT_TRUE(c.candidate->isCompatibleWith(*c.required, false)) << c.what;
    }
    // The stand-in stays in place, to be found once its class exists.
    const Class kept = static_cast<const ObjectFacet*>(nowhere->facet())->objectClass();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept.adaptor()->isResolved());
}

TEST(DataSpecificationFacet, TextsNotGivenReadAsNull) {
    const Spec list = listOf(int32());
    // Null marks a name that was never given; callers have to test for it before using the text.
    EXPECT_EQ(static_cast<const CollectionFacet*>(list->facet())->collectionName(), nullptr);
    // The list is a temporary that lives to the end of the comparison, which is long enough to
    // read the name from its facet.
    EXPECT_STREQ(static_cast<const CollectionFacet*>(listOf(int32(), "bag")->facet())->collectionName(), "bag");
    const Spec reference = DataSpecificationBuilder<4096>().build(Compare);
    EXPECT_EQ(static_cast<const ReferenceFacet*>(reference->facet())->inverseAttributeName(), nullptr);
}

TEST(DataSpecificationFacet, ClassAccessorsAnswerForTheClassAndReportItsAbsence) {
    const Class person = makeClass("Person", 0xF0000007u);
    const Spec keep = objectOf(person);
    const ObjectFacet* kept = static_cast<const ObjectFacet*>(keep->facet());
    EXPECT_STREQ(kept->objectClassName(), "Person");
    EXPECT_EQ(kept->objectClassNumber(), 0xF0000007u);
    EXPECT_EQ(kept->objectClass().adaptor(), person.adaptor());

    const Spec classless = DataSpecificationBuilder<8192>().build(Compare);
    const ObjectFacet* empty = static_cast<const ObjectFacet*>(classless->facet());
    // An empty handle is the normal answer for a missing class, so callers can test it before they
    // ask for a name or number.
    EXPECT_FALSE(empty->objectClass());
    // Asking for the name or number of a class that was never given is an error. This differs from
    // a class that was named but not found, whose number reads as 0 without an error.
    expectError([&] { empty->objectClassName(); }, 29, "NULL Class component.");
    expectError([&] { empty->objectClassNumber(); }, 29, "NULL Class component.");
}

TEST(DataSpecificationLifetime, FacetsHoldOneReferenceOnEachNestedSpecification) {
    const Spec element = int32();
    const Spec key = utf8();
    // The counts are taken beforehand and compared as differences, so the test does not depend on
    // how many holders there are at the start.
    const int elementBefore = element->referenceCount();
    const int keyBefore = key->referenceCount();
    {
        const Spec map = mapOf(key, element);
        // The builder inside mapOf() was a temporary and has released its references by now, so
        // the one left over belongs to the map's facet.
        EXPECT_EQ(element->referenceCount(), elementBefore + 1);
        EXPECT_EQ(key->referenceCount(), keyBefore + 1);
    }
    // The end of the block destroyed the map, and with it the facet's references on the key and
    // the element.
    EXPECT_EQ(element->referenceCount(), elementBefore);
    EXPECT_EQ(key->referenceCount(), keyBefore);
}

// Records the walk as text.
class RecordingVisitor : public DataSpecificationVisitor {
public:
    std::string walk;

    void visitInteger(unsigned short encoding, unsigned short storage) override {
        walk += "Integer(" + std::to_string(encoding) + "," + std::to_string(storage) + ") ";
    }
    // The presence of a facet is recorded as well, which tells a string made by a builder from one
    // that has none.
    void visitString(unsigned short encoding, unsigned short, const StringFacet* facet) override {
        walk += "String(" + std::to_string(encoding) + (facet ? ",facet" : "") + ") ";
    }
    void visitList(unsigned short storage, const ListFacet* facet) override {
        walk += "List(" + std::to_string(storage) + ") ";
        // The base operation carries the walk into the element. An override that leaves out this
        // call stops the walk at the list itself.
        DataSpecificationVisitor::visitList(storage, facet);
    }
    void visitMap(const MapFacet* facet) override {
        walk += "Map ";
        DataSpecificationVisitor::visitMap(facet);
    }
    void visitReference(const ReferenceFacet* facet) override {
        walk += "Reference ";
        DataSpecificationVisitor::visitReference(facet);
    }
    void visitClass() override { walk += "Class "; }
};

TEST(DataSpecificationVisitor, WalksIntoNestedSpecificationsByDefault) {
    struct Case {
        Spec spec;
        const char* walk;
    };
    // In the first row the map is recorded, then its key, then the list with storage 4, and last
    // the element with encoding 1 and storage 4. The reference leads to Integer(2,8), the standard
    // unsigned 64-bit identifier that its build filled in. The list without an element is recorded
    // but has nothing to walk into.
    const Case cases[] = {
        {mapOf(utf8(), listOf(int32())), "Map String(2,facet) List(4) Integer(1,4) "},
        {DataSpecificationBuilder<4096>().build(Compare), "Reference Integer(2,8) "},
        {DataSpecificationBuilder<8388608>().build(Access), "Class "},
        {DataSpecificationBuilder<16384>().build(Compare), "List(4) "},
        // Categories and other unions call nothing.
        {ofType(LogicalType::Numeric), ""},
        {ofType(static_cast<LogicalType::type>(LogicalType::List | LogicalType::Set)), ""},
    };
    for (const Case& c : cases) {
        // A new visitor for each case, because the recorded text keeps growing from one visit to
        // the next.
        RecordingVisitor visitor;
        visitor.visit(*c.spec);
        EXPECT_EQ(visitor.walk, c.walk) << c.spec->toString();
    }
}

// Records the leaves only: every compound is left to the default operations,
// which must walk into what the facets name.
class LeafRecorder : public DataSpecificationVisitor {
public:
    std::string walk;

    void visitInteger(unsigned short encoding, unsigned short storage) override {
        walk += "Integer(" + std::to_string(encoding) + "," + std::to_string(storage) + ") ";
    }
    void visitString(unsigned short encoding, unsigned short, const StringFacet*) override {
        walk += "String(" + std::to_string(encoding) + ") ";
    }
    void visitDate(unsigned short encoding) override { walk += "Date(" + std::to_string(encoding) + ") "; }
    // An override that does not call the base operation: the object is treated as a leaf and the
    // walk ends here.
    void visitObject(const ObjectFacet*) override { walk += "Object "; }
};

TEST(DataSpecificationVisitor, DefaultCompoundOperationsVisitTheSpecificationsTheirFacetsName) {
    struct Case {
        Spec spec;
        const char* walk;
    };
    // Put into a list below, this set makes the walk pass through two default operations before it
    // reaches the date.
    const Spec dates = DataSpecificationBuilder<32768>()
                           .setElementSpecification(DataSpecificationBuilder<64>().setEncoding(DateEncoding::Sql).build(
                               Access))
                           .build(Access);
    // The compounds leave no text of their own, so whatever is recorded was reached through the
    // default operations. A map with just a key or just a value still visits the one it has, and a
    // reference visits its identifier. Empty rows stand for facets that name nothing and for
    // leaves whose default operation does nothing.
    const Case cases[] = {
        {DataSpecificationBuilder<32768>().setElementSpecification(int64()).build(Access), "Integer(1,8) "},
        {DataSpecificationBuilder<131072>().setElementSpecification(utf8()).build(Access), "String(2) "},
        {listOf(dates), "Date(4) "},
        {mapOf(utf8(), listOf(int32())), "String(2) Integer(1,4) "},
        // The key first, then the value, also when only one is named.
        {DataSpecificationBuilder<65536>().setElementSpecification(int32()).build(Compare), "Integer(1,4) "},
        {DataSpecificationBuilder<65536>().setKeySpecification(utf8()).build(Compare), "String(2) "},
        {DataSpecificationBuilder<4096>().build(Compare), "Integer(2,8) "},
        {listOf(objectOf(makeClass("Person", 1))), "Object "},
        // Facets that name nothing nested.
        {DataSpecificationBuilder<16384>().build(Compare), ""},
        {DataSpecificationBuilder<32768>().build(Compare), ""},
        {DataSpecificationBuilder<65536>().build(Compare), ""},
        {DataSpecificationBuilder<131072>().build(Compare), ""},
        // Leaves that the recorder leaves to the defaults, which do nothing.
        {DataSpecificationBuilder<1>().build(Compare), ""},
        {DataSpecificationBuilder<262144>().build(Access), ""},
        {DataSpecificationBuilder<8388608>().build(Access), ""},
    };
    for (const Case& c : cases) {
        LeafRecorder visitor;
        visitor.visit(*c.spec);
        EXPECT_EQ(visitor.walk, c.walk) << c.spec->toString();
    }
}

TEST(DataSpecificationVisitor, DefaultCompoundOperationsWithoutFacetVisitNothing) {
    // What visit() hands over for a specification without a facet of the
    // expected class.
    LeafRecorder visitor;
    // The default operations must cope with null themselves. The standard identifier comes from
    // the builder and not from the visitor, so a reference without a facet has no integer to
    // visit.
    visitor.visitReference(nullptr);
    visitor.visitList(ListStorage::Variable, nullptr);
    visitor.visitSet(nullptr);
    visitor.visitMap(nullptr);
    visitor.visitSequence(nullptr);
    EXPECT_EQ(visitor.walk, "");
}

}  // namespace

// Specifications the builders never make (a compound without facet, a list
// with a facet of another class) can still come from the library's own
// readers, which use the factory. The factory is internal: this test program
// compiles it in to make such specifications.
namespace reader_made {

using vela::data::details::DataSpecificationFactory;
using Spec = boost::intrusive_ptr<DataSpecification>;

// Encoding and storage are 0 and the facet is null. The factory takes these values as they are,
// where a builder would have attached a facet for a string, list, map or reference.
Spec bare(LogicalType::type type) {
    return DataSpecificationFactory::create(DataSpecificationLevel::Compare, type, 0, 0, nullptr);
}

Spec int32() { return SpecificationForBase<int>::get(); }

Spec listOfInt32() {
    return DataSpecificationBuilder<16384>().setElementSpecification(int32()).build(DataSpecificationLevel::Access,
                                                                                     false);
}

TEST(ReaderMadeSpecifications, OneWithoutFacetEqualsOneWithButNotTheReverse) {
    const Spec withoutFacet = bare(LogicalType::String);
    const Spec withFacet = DataSpecificationBuilder<16>().build(DataSpecificationLevel::Compare, false);
    ASSERT_NE(withFacet->facet(), nullptr);
    // With no facet on the left there is nothing further to compare, so equal type, encoding and
    // storage are enough. In the reversed check the left facet is handed a null one, which counts
    // as different.
    EXPECT_TRUE(*withoutFacet == *withFacet);
    EXPECT_FALSE(*withFacet == *withoutFacet);
}

TEST(ReaderMadeSpecifications, TheLeftFacetDecidesAgainstAFacetOfAnotherClass) {
    const Spec list = listOfInt32();
    // The specification says List with variable storage (4), like the one from the builder, but
    // carries a sequenceable facet around the same element. Only the class of the facet sets the
    // two apart.
    const Spec odd = DataSpecificationFactory::create(
        DataSpecificationLevel::Compare, LogicalType::List, 0, 4,
        DataSpecificationFactory::sequenceableFacet(LogicalType::List, int32().get()));
    // The list's own facet also has list properties to compare and refuses a facet that is no
    // ListFacet. The sequenceable facet on the left in the next check accepts the other one, so
    // the result depends on the order.
    EXPECT_FALSE(*list == *odd);
    EXPECT_TRUE(*odd == *list);
}

TEST(ReaderMadeSpecifications, ARequiredListWithoutFacetAcceptsAnyList) {
    // No facet at all means that nothing is asked about the element. This is not the same as a
    // facet without an element, which a list of Int32 does not fit.
    EXPECT_TRUE(listOfInt32()->isCompatibleWith(*bare(LogicalType::List), false));
    // A candidate without facet cannot show the element asked for.
    EXPECT_FALSE(bare(LogicalType::List)->isCompatibleWith(*listOfInt32(), false));
}

TEST(ReaderMadeSpecifications, CompoundsWithoutFacetVisitNothingNested) {
    RecordingVisitor visitor;
    for (LogicalType::type type : {LogicalType::Reference, LogicalType::List, LogicalType::Map, LogicalType::String})
        visitor.visit(*bare(type));
    // The visitor still receives the call for each compound, but with a null facet: the reference
    // leads to no identifier, the list shows the raw storage 0, and the string is recorded without
    // the facet mark.
    EXPECT_EQ(visitor.walk, "Reference List(0) Map String(0) ");
    // The brackets come from the facet: a list from a builder that lacks its element reads as
    // List<?>, one without a facet as plain List.
    EXPECT_STREQ(bare(LogicalType::List)->toString(), "List");
}

}  // namespace reader_made
