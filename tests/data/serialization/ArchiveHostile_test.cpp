// Archives that are cut short, corrupted or hostile: each reports an error
// (the archive's exception or the library's), crashes nothing, allocates
// nothing it has not read, and leaves the caller's Variable as it was.
#include "ArchiveTestSupport.h"

#include <string>

#include "vela/data/strings/ByteString.h"

namespace {

using namespace archive_test;
using namespace vela::data;

// Reads a table of broken archive texts into a Variable holding 42 and checks three things after
// each: the error text, the value and the specification. The texts are written out item by item,
// with a real class number spliced in where an object must get past its class before it fails.
// Deep nesting is made by repeating the items that open one level, either inside a record or as
// values within values. A last test takes the opposite side, a very long text that is complete and
// must be accepted.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The record of a list whose element is a list, `depth` levels deep.
std::string nestedListRecord(int depth) { return repeated("16384 0 4 1 0 0 ", depth) + "0 "; }

// One broken archive and a piece of the message it must raise. `failure` is searched for inside
// the message, so an entry may leave out the error number.
struct HostileCase {
    const char* name;
    std::string text;
    std::string failure;
};

const std::string StreamError = "archive: input stream error";

TEST(ArchiveHostile, EveryHostileArchiveReportsAndLeavesTheVariable) {
    // Kept without its number, since the two cases that use it put "36: " in front themselves.
    const std::string tooDeep = "Values nest deeper than the 100 levels an archive may hold: value.";
    Class theClass = activateClass(uniqueName("Hostile"), {{"a", int32()}});
    // A transient object up to and including its class number; what a case appends is read as the
    // object's first member, the Int32 `a`.
    const std::string objectOfClass = "8192 1 0 0 " + std::to_string(theClass.classNumber());
    // Limits are tested one step outside: scale 29 where 28 is the highest, 1081 minutes where 18
    // * 60 = 1080 is, day 3652059 where 3652058 is 9999-12-31. The bytes ED A0 80 would encode the
    // surrogate U+D800, which UTF-8 forbids. Class number 4026531839 (-268435457 as a signed
    // 32-bit value) gives three different errors, depending on whether an object, a class or an
    // attribute carries it. Of the two nesting cases, the first nests inside one record, the
    // second nests list values whose element record is just 0.
    const HostileCase cases[] = {
        {"nothing at all", "", StreamError},
        {"cut short after the type code", "4 1 4", StreamError},
        {"cut short inside a decimal", "8 2 16 0 2 0", StreamError},
        {"not a number", "4 1 4 seven", StreamError},
        {"a flag that is not 0 or 1", "1 2", StreamError},
        {"a type code the writer never writes", "3 1", "36: Type code names no archived logical type: 3: archive."},
        {"a category as type code", "12 1", "36: Type code names no archived logical type: 12: archive."},
        {"a negative type code", "-4 1", "36: Type code names no archived logical type: -4: archive."},
        {"a signed 8-bit value out of its range", "4 1 1 300", "Value 300 of value is out of the range -128 to 127."},
        {"a guid byte beyond 255", "2048 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 256",
         "Value 256 of byte is out of the range 0 to 255."},
        {"a decimal scale above 28", "8 2 16 0 29 0 0 1", "Value 29 of scale is out of the range 0 to 28."},
        {"a date beyond 9999-12-31", "64 3652059", "Value 3652059 of date ticks is out of the range 0 to 3652058."},
        {"a date-time kind out of range", "256 7 0", "Value 7 of kind is out of the range 0 to 2."},
        {"an offset beyond 18 hours", "512 2 0 1081", "Value 1081 of offset minutes is out of the range -1080 to 1080."},
        {"a text far longer than what follows", "16 2 18446744073709551615 abc", StreamError},
        {"a text longer than what follows", "16 2 100000000 abc", StreamError},
        {"a text that is not UTF-8", "16 2 2 \xC3\x28", "25: Invalid UTF-8 string"},
        {"a text with a surrogate in UTF-8", "16 4 3 \xED\xA0\x80", "25: Invalid UTF-8 string"},
        {"a count far larger than the elements that follow",
         "16384 16384 0 4 1 0 0  4 1 4 1 18446744073709551615 4 1 4 1", StreamError},
        {"a map count larger than its entries",
         "65536 65536 0 0 1 0  4 1 4 1 4 1 4 1 1000000 4 1 4 1", StreamError},
        {"a record of a logical type without record", "16384 262144 0 0 1 0",
         "58: Serialization of data specifications for the 'Edge' logical type is not supported."},
        {"a record level out of range", "16384 16384 0 4 7 0 0  0 0",
         "36: Specification level out of range: 7: archive."},
        {"a record for the wrong collection", "16384 32768 0 0 1 0  4 1 4 1 0",
         "22: Provided specification is for a Set, but must be a for a List."},
        {"bytes that are not UTF-8 for a list of UTF-16 strings",
         "16384 16384 0 4 1 0 0  16 4 2 1 0 1 16 1 1 \xFF", "36: invalid utf-8 string: archive."},
        {"an element the list refuses", "16384 16384 0 4 1 0 0  4 1 4 1 1 1 1",
         "27: Provided value is a Boolean, but must be a Int32."},
        {"a class identifier Boost would index unchecked", "8192 1 5 0 7", StreamError},
        {"a negative class identifier", "8192 1 -5 0 7", StreamError},
        {"the most negative class identifier", "8192 1 -32768 0 7", StreamError},
        {"a class identifier naming a class by a long name", "8192 1 3 999999999999 x", StreamError},
        {"an object whose class number names no class", "8192 1 0 0 4026531839",
         "23: Cannot create object of a null class."},
        {"a class value whose number names no class", "8388608 0 0 4026531839",
         "35: Class with class number -268435457 not found"},
        {"an object cut short before its class number", "8192 1 0 0", StreamError},
        {"an object cut short after its class", objectOfClass, StreamError},
        {"an object cut short inside a member", objectOfClass + " 4 1 4", StreamError},
        {"an object whose member is refused", objectOfClass + " 1 1",
         "27: Provided value is a Boolean, but must be a Int32."},
        {"an attribute of no class", "4194304 4026531839 1", "29: NULL Class component."},
        {"records nested too deep", "16384 " + nestedListRecord(150), "36: " + tooDeep},
        {"values nested too deep",
         repeated("16384 16384 0 4 1 0 0  0 1 ", 150), "36: " + tooDeep},
    };
    for (const HostileCase& c : cases) {
        // The starting value is an Int32, so an archive that fails halfway through a value of
        // another type would show in the specification as well as in the value.
        Variable target = freeValue<int>(42);
        std::string failure = readFailure(c.text, target);
        // Range errors come from the support layer; their number is theirs.
        EXPECT_NE(failure.find(c.failure), std::string::npos) << c.name << ": " << failure;
        // Reading the value alone would not be enough: the next check also catches a Variable
        // whose specification was replaced before the failure.
        EXPECT_EQ(Access::get<int>(target), 42) << c.name;
        EXPECT_EQ(target.specification(), SpecificationForBase<int>::get()) << c.name;
    }
}

// A text is read in bounded pieces: a length a hostile archive states is
// never allocated before its characters have arrived, and a long text that
// is all there reads back whole.
TEST(ArchiveHostile, LongTextsReadBackWhole) {
    // Long enough to need more than one piece if the reader takes texts in bounded pieces.
    std::string text(300000, 'x');
    Variable back = readBack("16 1 " + std::to_string(text.size()) + " " + text);
    // The sizes must agree, so a read that stopped after its first piece would fail here.
    EXPECT_EQ(Access::get<ByteString>(back).size(), text.size());
}

}  // namespace
