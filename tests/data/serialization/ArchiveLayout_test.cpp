// The archive text of values: the compact items of each logical type, the
// brief and pretty text layouts, and the settings the entry points leave.
#include "ArchiveTestSupport.h"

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
#include "vela/data/accessors/Set.h"
#include "vela/data/serialization/ArchiveSettings.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"

namespace {

using namespace archive_test;
using namespace vela::data;
using vela::data::serialization::ArchiveSettings;

// Compares the exact text that archiving produces in three layouts: the compact items that can be
// read back, the brief one and the pretty one. The arguments of `archived` after the value choose
// the layout, in the order omit identifiers, brief, pretty, indentation. They end up in the static
// ArchiveSettings, which outlive the call, so a test that changes them without restoring them
// would affect later code that reads them. Expected texts are given whole, line break included,
// except for the pretty object, whose text contains a generated class name.
Variable listOfInts(const Specification& spec, std::initializer_list<int> values) {
    List list = createList(spec);
    for (int value : values) list.append(freeValue<int>(value));
    return holding(list);
}

// `text` is matched in full, so a change in spacing or item order fails the case even if the value
// would still read back.
struct CompactCase {
    const char* name;
    Variable value;
    const char* text;
};

// The archive closes with a line break after the items.
TEST(ArchiveLayout, CompactItemsOfBasicValues) {
    Guid::Impl bytes{};
    // Steps of 17 run from 0 to 15 * 17 = 255, so the sixteen bytes all differ, show their order
    // and reach both ends of a byte.
    for (int i = 0; i < 16; ++i) bytes.data[i] = static_cast<unsigned char>(i * 17);
    // Numbers start with the type code, a kind item and the size in bytes: "4 1 4 7" is a signed
    // 4-byte 7, and 2 in second place marks unsigned. The decimal -12.50 is null flag 0, scale 2,
    // sign 128, high part 0, low part 1250. A Time puts its ticks before its kind, a DateTime its
    // kind before its ticks, so the two orders must not be mixed up. One second is 10000 ticks in
    // a Time.
    const CompactCase cases[] = {
        {"Boolean true", freeValue<bool>(true), "1 1\n"},
        {"Boolean false", freeValue<bool>(false), "1 0\n"},
        {"signed 32-bit 7", freeValue<int>(7), "4 1 4 7\n"},
        {"signed 16-bit -3", freeValue<short>(-3), "4 1 2 -3\n"},
        {"unsigned 64-bit maximum, the same 64 bits", freeValue<unsigned long long>(~0ULL), "4 2 8 -1\n"},
        {"character 'A'", freeValue<char>('A'), "2 65\n"},
        {"8-bit character 0xE9 as its code unit", freeValue<char>(static_cast<char>(0xE9)), "2 233\n"},
        {"64-bit float", freeValue<double>(0.5), "8 1 8 5.00000000000000000e-01\n"},
        {"decimal -12.50", freeValue<DotNetDecimal>(DotNetDecimal(1250, 0, 0, true, 2)), "8 2 16 0 2 128 0 1250\n"},
        {"null decimal", freeValue<DotNetDecimal>(DotNetDecimal::Null), "8 2 16 1 0 0 0 0\n"},
        {"date 0001-01-03", freeValue<Date>(Date(2u)), "64 2\n"},
        {"null date", freeValue<Date>(Date()), "64 2147483647\n"},
        {"time 00:00:01 Utc, with its kind", freeValue<Time>(Time(0, 0, 1, DateTimeKind::Utc)), "128 10000 2\n"},
        {"date-time, kind then ticks", freeValue<DateTime>(DateTime(5LL, DateTimeKind::Local)), "256 1 5\n"},
        {"null date-time: kind 0", freeValue<DateTime>(DateTime()), "256 0 4611686018427387903\n"},
        {"date-time with offset: kind, ticks, offset",
         freeValue<DateTimeOffset>(DateTimeOffset(7LL, 120)), "512 2 7 120\n"},
        {"interval", freeValue<Interval>(Interval(-42LL)), "1024 -42\n"},
        {"guid: sixteen bytes", freeValue<Guid>(Guid(bytes)),
         "2048 0 17 34 51 68 85 102 119 136 153 170 187 204 221 238 255\n"},
        {"empty Variable: code 0", Variable(), "0\n"},
    };
    for (const CompactCase& c : cases) EXPECT_EQ(archived(c.value), c.text) << c.name;
}

TEST(ArchiveLayout, CharacterThatDoesNotFitACharIsRefused) {
    // 0x00E9 is 233 and still fits 8 bits, so it is written just like the 8-bit character 0xE9.
    // 0x4E2D is 20013 and is refused instead of being cut to its low byte.
    EXPECT_EQ(archived(freeValue<char16_t>(u'\u00E9')), "2 233\n");
    EXPECT_EQ(raised([] { archived(freeValue<char16_t>(u'\u4E2D')); }),
              "1: Value 20013 of value is out of the range 0 to 255.");
}

TEST(ArchiveLayout, CompactCollectionsCarryTheirRecordCountAndElements) {
    Specification spec = list(int32());
    // Read from the left: 16384 is the value's code, "16384 0 4 1 0 0" the list's record, "4 1 4
    // 1" the record of its Int32 elements, 2 the count, and then each element with its own code,
    // "4 1 4 1" and "4 1 4 2". An element record and an element can look the same; only their
    // place tells them apart.
    EXPECT_EQ(archived(listOfInts(spec, {1, 2})), "16384 16384 0 4 1 0 0  4 1 4 1 2 4 1 4 1 4 1 4 2\n");
}

TEST(ArchiveLayout, BriefLayoutWritesContainersAsDots) {
    Specification listSpec = list(int32());
    Specification setSpec = DataSpecificationBuilder<32768>().setElementSpecification(int32()).build(
        DataSpecificationLevel::Access);
    Specification mapSpec = DataSpecificationBuilder<65536>()
                                .setKeySpecification(int32())
                                .setElementSpecification(float64())
                                .build(DataSpecificationLevel::Access);
    Class theClass = activateClass(uniqueName("Brief"), {{"a", int32()}});
    // Each collection gets content before it is archived, so the dots below prove that elements
    // are left out and not merely absent.
    Set set = createSet(setSpec);
    set.add(freeValue<int>(1));
    Map map = createMap(mapSpec);
    map.add(freeValue<int>(1), freeValue<double>(2.0));

    EXPECT_EQ(archived(listOfInts(listSpec, {1, 2}), false, true), "{...}\n");
    EXPECT_EQ(archived(holding(set), false, true), "{...}\n");
    EXPECT_EQ(archived(holding(map), false, true), "{...}\n");
    EXPECT_EQ(archived(holding(createTransientObject(theClass)), false, true), "{...}\n");
}

TEST(ArchiveLayout, TextLayoutsOfBasicValues) {
    EXPECT_EQ(archived(freeValue<bool>(true), false, true), "true\n");
    // The brief layout drops the code, kind and size that the compact "4 1 4 7" carries, so the
    // type cannot be recovered from this text.
    EXPECT_EQ(archived(freeValue<int>(7), false, true), "7\n");
    // The date's fields and the separators as character-array literals:
    // their length with the terminator, then each character as a number.
    EXPECT_EQ(archived(freeValue<Date>(Date(2024, 3, 5)), false, true), "2024 2 47 0 3 2 47 0 5\n");
    EXPECT_EQ(archived(freeValue<Date>(Date()), false, true), "<<NULL>>\n");
    Guid::Impl bytes{};
    // Only the last byte is set, which fixes the byte order of the text: byte 15 becomes the final
    // pair of hex digits, in lower case.
    bytes.data[15] = 0xAB;
    EXPECT_EQ(archived(freeValue<Guid>(Guid(bytes)), false, true), "00000000-0000-0000-0000-0000000000ab\n");
    // A decimal is its five items without pretty, a double with it.
    EXPECT_EQ(archived(freeValue<DotNetDecimal>(DotNetDecimal(5, 0, 0, false, 1)), false, true), "0 1 0 0 5\n");
    // The same value, 5 with scale 1, is now written as the double 0.5.
    EXPECT_EQ(archived(freeValue<DotNetDecimal>(DotNetDecimal(5, 0, 0, false, 1)), false, false, true),
              "5.00000000000000000e-01\n");
    // A null decimal has no double to stand for it, so the pretty layout raises an error where the
    // brief layout of a null date writes a marker.
    EXPECT_EQ(raised([] { archived(freeValue<DotNetDecimal>(DotNetDecimal::Null), false, false, true); }),
              "28: NULL value.");
}

TEST(ArchiveLayout, PrettyListLayout) {
    Specification spec = list(int32());
    // Four spaces of indentation, then the item with the archive's separator
    // (none before the archive's first item).
    EXPECT_EQ(archived(listOfInts(spec, {1, 2}), false, false, true), "LIST\n{\n    1,\n     2\n}\n");
    // An empty list keeps its braces on lines of their own, with no blank line between them.
    EXPECT_EQ(archived(listOfInts(spec, {}), false, false, true), "LIST\n{\n}\n");
    // At indentation 2 the braces are indented by 2, the elements by 6.
    EXPECT_EQ(archived(listOfInts(spec, {3}), false, false, true, 2), "LIST\n  {\n      3\n  }\n");
}

TEST(ArchiveLayout, PrettyNestedListsIndentAndRestoreTheIndentation) {
    Specification inner = list(int32());
    Specification outer = list(inner);
    List lists = createList(outer);
    lists.append(listOfInts(inner, {1}));
    // The inner list is an element, so its braces stand at 4 and its own element at 8.
    EXPECT_EQ(archived(holding(lists), false, false, true), "LIST\n{\n    LIST\n    {\n        1\n    }\n}\n");
    // Writing an inner container moves the static indentation inwards; it must be back at its
    // starting value when the archive is done, or the next text would begin indented.
    EXPECT_EQ(ArchiveSettings::indent, 0);
}

TEST(ArchiveLayout, PrettyObjectWritesClassNameAttributeNamesAndValues) {
    std::string name = uniqueName("Pretty");
    Class theClass = activateClass(name, {{"a", int32()}, {"b", int16()}});
    Object object = createTransientObject(theClass);
    write<int>(object["a"], 1);
    write<short>(object["b"], 2);
    // The class's preamble and generated name make the whole text unpredictable, so the checks
    // below look at fixed pieces of it.
    std::string text = archived(holding(object), false, false, true);
    // "@", the class's pointer preamble and name, then one line per value.
    EXPECT_EQ(text.rfind("@", 0), 0u) << text;
    EXPECT_NE(text.find(name + "\n{\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    a:  1,\n"), std::string::npos) << text;
    // The last attribute keeps its comma, unlike the last element of a list.
    EXPECT_NE(text.find("    b:  2,\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "\n}\n") << text;
}

TEST(ArchiveLayout, EntryPointsLeaveTheirSettings) {
    // Values unlike the defaults are passed, so settings left untouched by the call could not pass
    // the checks by chance.
    archived(freeValue<int>(1), true, true, false, 8);
    EXPECT_TRUE(ArchiveSettings::omitIdentifiers);
    EXPECT_TRUE(ArchiveSettings::brief);
    EXPECT_FALSE(ArchiveSettings::pretty);
    EXPECT_EQ(ArchiveSettings::indent, 8);
    // Reading sets the identifier setting again but does not touch the brief one, which therefore
    // still holds what the last write gave it.
    readBack("1 1\n", false);
    EXPECT_FALSE(ArchiveSettings::omitIdentifiers);
    EXPECT_TRUE(ArchiveSettings::brief);
    // Writes once more with the default arguments, so the brief layout and the indentation of 8 do
    // not stay behind for whatever runs next.
    archived(freeValue<int>(1));
}

}  // namespace
