// Hostile archives that reach what the fuzz target cannot: objects of real
// classes with their members and attributes, persistent identifiers, values
// read into a Variable bound to an attribute, and specification records and
// Basic items read from strings on their own. Each reports the archive's
// exception or the library's error and leaves what it was read into as it
// was.
#include "ArchiveTestSupport.h"

#include <string>

#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/serialization/ArchiveBasicValue.h"
#include "vela/data/serialization/DataSpecificationRecord.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data_store/Factory.h"

namespace {

using namespace archive_test;
using namespace vela::data;

// Feeds handwritten archive text to the reader and compares the error it raises with the one a
// table expects. Class numbers are known only after a class is activated, so texts that need one
// are assembled at run time. Values are read into a Variable that already holds something, so a
// partial change would show afterwards; records and Basic items go straight to their string
// parsers and are judged by the error alone. failureOf brings the archive's and the library's
// exceptions into one string form, so one table can expect either.
const std::string StreamError = "archive: input stream error";
const std::string TooDeep = "36: Values nest deeper than the 100 levels an archive may hold: value.";

// `text` is the archive as the reader sees it. How strictly `failure` is matched depends on the
// test: the bound-string test wants the whole message, the other two only look for it inside the
// message, so entries there may leave out the error number or the bounds.
struct HostileCase {
    const char* name;
    std::string text;
    std::string failure;
};

// What `operation` raises, as readFailure gives it.
template <class Operation>
std::string failureOf(Operation operation) {
    // Only these two exception families are turned into text. Any other exception leaves this
    // function and fails the test, so a stray standard exception cannot pass for an expected
    // refusal.
    try {
        operation();
    } catch (const boost::archive::archive_exception& e) {
        return std::string("archive: ") + e.what();
    } catch (const vela::error::Exception& e) {
        // The number goes in front, which is why expected texts start with "36: " or "27: ".
        return std::to_string(e.error()->number()) + ": " + e.what();
    }
    return "no error";
}

// Builds nesting by repetition: 150 copies of a piece that opens one level go well past the limit
// of 100.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(ArchiveAdversarial, HostileObjectsAndIdentifiersReportAndLeaveTheVariable) {
    std::string innerName = uniqueName("Inner");
    Class inner = activateClass(innerName, {{"a", int32()}});
    Class outer = activateClass(uniqueName("Outer"),
                                {{"p", embedded(innerName)}, {"r", referenceTo(innerName)}, {"l", list(int32())}});
    // Class numbers are given at activation, so they are spliced into the texts instead of being
    // written as constants.
    const std::string I = std::to_string(inner.classNumber());
    const std::string O = std::to_string(outer.classNumber());
    // The members of an Outer object: an Inner object whose class is the
    // archive's class object `id`, a null reference, an empty list.
    auto outerMembers = [&](int id) {
        // Boost numbers the class objects of an archive from 0 in the order they are met, so `id`
        // must equal the number of class objects read before this one: 2 after an Outer inside an
        // Outer, 1 after a single Outer. With a number already used, the reader would take the
        // class as a reference to an earlier one and would not expect the class number that
        // follows.
        return " 8192 1 0 " + std::to_string(id) + " " + I + " 4 1 4 5 4096 1 16384 16384 0 4 1 0 0  4 1 4 1 0";
    };
    // A list value up to its element record, which names Inner by class number. That record does
    // not use up one of Boost's object numbers, so the first object in the list still starts at 0.
    const std::string listOfInner = "16384 16384 0 0 1 0 0  8192 0 0 1 " + I;
    // In "8192 1 0 0 I" the item before the class number is the class object's number; when "8192
    // 1 0 0" repeats number 0, the class is already known and the members follow at once. Class
    // number 4000000000 is reported as a signed 32-bit value: 4000000000 - 4294967296 =
    // -294967296. The two identifiers that name nothing are no error, yet they too must leave the
    // Variable alone.
    const HostileCase cases[] = {
        {"an embedded member of another class", "8192 1 0 0 " + O + " 8192 1 0 1 " + O + outerMembers(2),
         "Provided value is a Object"},
        {"an embedded member naming its container's class by reference", "8192 1 0 0 " + O + " 8192 1 0 0 4 1 4 5",
         "27: Provided value is a Int32, but must be a Object."},
        {"a member that is a class", "8192 1 0 0 " + I + " 8388608 0 0 " + O,
         "27: Provided value is a Class, but must be a Int32."},
        {"an object cut short after a class read by reference",
         "16384 16384 0 0 1 0 0  8192 0 0 1 " + I + " 2 8192 1 0 0 " + I + " 4 1 4 1 8192 1 0 0", StreamError},
        {"a list element of another class than its record names", listOfInner + " 1 8192 1 0 0 " + O + outerMembers(1),
         "Provided value is a Object"},
        {"an attribute id the class lacks", "4194304 " + I + " 99",
         "36: The class has no attribute numbered 99: archive."},
        {"a record whose reference names no class", "16384 16384 0 0 1 0 0  4096 0 0 1 4000000000 0  0 0",
         "35: Class with class number -294967296 not found"},
        {"an object where the list wants references",
         "16384 16384 0 0 1 0 0  4096 0 0 1 " + I + " 0  0 1 8192 1 0 0 " + I + " 4 1 4 1",
         "27: Provided value is a Object, but must be a Reference."},
        {"a persistent reference naming nothing", "4096 0 0 65535 65535 65535 65535", "no error"},
        {"a persistent object naming nothing", "8192 0 65535 65535 65535 65535", "no error"},
        {"an identifier part beyond 16 bits", "4096 0 0 70000 0 0 0", StreamError},
        // Each object's only member is the next object, its class read by
        // reference.
        {"objects nested too deep", "8192 1 0 0 " + I + " " + repeated("8192 1 0 0 ", 150), TooDeep},
        {"interval ticks beyond the range", "1024 9223372036854775807", "of interval ticks is out of the range"},
        {"time ticks beyond a day", "128 4294967295 0", "of time ticks is out of the range"},
        {"a 32-bit float beyond its range", "8 1 4 1e300", "of value is out of the range"},
    };
    for (const HostileCase& c : cases) {
        // A fresh value for each case, so a change made by one archive cannot hide in the next.
        Variable target = freeValue<int>(42);
        std::string failure = readFailure(c.text, target);
        EXPECT_NE(failure.find(c.failure), std::string::npos) << c.name << ": " << failure;
        // Checked for the "no error" cases as well: an identifier that finds nothing must not
        // clear the Variable.
        EXPECT_EQ(Access::get<int>(target), 42) << c.name;
    }
}

// A string read into a Variable bound to a string attribute of another
// encoding is converted as it is assigned: a text that cannot be converted
// is the library's error, like any other refused value, and the attribute
// keeps its value.
TEST(ArchiveAdversarial, TextsABoundStringCannotTakeAreTheLibrarysError) {
    Specification utf16 = DataSpecificationBuilder<16>()
                              .setEncoding(StringEncoding::Utf16)
                              .setStorage(StringStorage::Variable)
                              .build(DataSpecificationLevel::Access);
    Specification utf32 = DataSpecificationBuilder<16>()
                              .setEncoding(StringEncoding::Utf32)
                              .setStorage(StringStorage::Variable)
                              .build(DataSpecificationLevel::Access);
    Class theClass = activateClass(uniqueName("Texts"), {{"wide", utf16}, {"wider", utf32}});
    Object object = createTransientObject(theClass);
    // Both attributes get a known text first; without it a refused read could not be told from one
    // that emptied the attribute.
    Access::get<Utf16String>(object["wide"]).set(u"kept");
    Access::get<Utf32String>(object["wider"]).set(U"kept");
    // Encoding item 1 marks a byte string, so the failure expected is that of the conversion to
    // the attribute's encoding. The byte 0xFF occurs nowhere in UTF-8, and 0xC3 opens a two-byte
    // sequence that 0x28 cannot continue.
    const HostileCase cases[] = {
        {"a byte string that is not UTF-8", "16 1 1 \xFF", "36: invalid utf-8 string: archive."},
        {"a byte string with a broken sequence", "16 1 2 \xC3\x28", "36: invalid utf-8 string: archive."},
    };
    for (const char* attribute : {"wide", "wider"}) {
        for (const HostileCase& c : cases) {
            // The Variable is bound to the attribute, so reading into it assigns to the object
            // itself.
            Variable bound = object[attribute];
            EXPECT_EQ(failureOf([&] { readInto(c.text, bound); }), c.failure) << attribute << ", " << c.name;
        }
    }
    // Looked at once, after both texts were refused by both attributes, so one write that got
    // through in any of the four reads would show here.
    EXPECT_EQ(std::u16string(Access::get<Utf16String>(object["wide"]).get()), u"kept");
    EXPECT_EQ(std::u32string(Access::get<Utf32String>(object["wider"]).get()), U"kept");
}

TEST(ArchiveAdversarial, RecordsAndBasicItemsOnTheirOwnRefuseHostileText) {
    // A parser for a single record must use up its whole text: in "0 0" the first 0 is already a
    // complete record and the second is left over. The length 18446744073709551615 is the largest
    // 64-bit value, with only three characters behind it.
    const HostileCase records[] = {
        {"nothing", "", StreamError},
        {"anything after the record", "0 0", StreamError},
        {"a word after the record", "4 1 4 1 x", StreamError},
        {"a record cut short", "16384 0 0 1 0 0", StreamError},
        {"a negative type code", "-1 0 0 1",
         "58: Serialization of data specifications for the 'Error' logical type is not supported."},
        {"an object of no class", "8192 0 0 1 4000000000", "35: Class with class number -294967296 not found"},
        {"a name far longer than what follows", "16384 0 0 1 0 18446744073709551615 abc", StreamError},
        {"records nested too deep", repeated("16384 0 4 1 0 0 ", 150) + "0", TooDeep},
    };
    for (const HostileCase& c : records)
        EXPECT_NE(failureOf([&] { serialization::specificationRecordFromString(c.text); }).find(c.failure),
                  std::string::npos)
            << c.name;

    Class theClass = activateClass(uniqueName("Items"), {{"a", int32()}});
    // The object's text stops after its class number, yet the error is about its type and not
    // about the stream: the value is refused before its members are read. Code 0, which clears a
    // Variable when read into one, is refused here because it is no Basic value.
    const HostileCase items[] = {
        {"nothing", "", StreamError},
        {"anything after the items", "4 1 4 7 8", StreamError},
        {"a value out of its range", "4 1 1 300", "out of the range -128 to 127"},
        {"a string", "16 2 1 a", "27: Provided value is a String, but must be a Basic."},
        {"an object", "8192 1 0 0 " + std::to_string(theClass.classNumber()),
         "27: Provided value is a Object, but must be a Basic."},
        {"code 0", "0", "27: Provided value is a Error, but must be a Basic."},
    };
    for (const HostileCase& c : items)
        EXPECT_NE(failureOf([&] { serialization::basicValueFromItems(c.text); }).find(c.failure), std::string::npos)
            << c.name;
}

}  // namespace
