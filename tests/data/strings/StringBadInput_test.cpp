// Malformed text given to a string: the error, and the string exactly as it
// was before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/data/strings/StringTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/StringFactory.h"
#include "vela/data_store/transient/TransientDataStore.h"

using namespace vela::data;
using string_test::raised;
using string_test::unitsOf;

namespace {

boost::intrusive_ptr<DataSpecification> fixedSpec(StringEncoding::type encoding, unsigned short length) {
    return DataSpecificationBuilder<16>()
        .setEncoding(encoding)
        .setStorage(StringStorage::Fixed)
        .setFixedLength(length)
        .build(DataSpecificationLevel::Access);
}

// Makes a string for a given specification, with the adaptor type read off the handle: the type
// that adaptor() returns, without its pointer. Handle and encoding must belong together, since the
// dynamic_cast gives null for an adaptor of another kind.
template <class Handle>
Handle fixedString(const boost::intrusive_ptr<DataSpecification>& spec) {
    using Adaptor = std::remove_pointer_t<decltype(std::declval<Handle>().adaptor())>;
    return Handle(dynamic_cast<Adaptor*>(vela::data_store::transient::TransientDataStore::instance().createAdaptor(spec.get())));
}

// A high surrogate followed by an ordinary letter. The next constant has the terminator after it
// instead, so that both ways of missing the low half are covered.
const wchar_t kUnpairedHigh[] = {L'x', static_cast<wchar_t>(0xD83D), L'y', 0};
const wchar_t kHighLast[] = {L'x', static_cast<wchar_t>(0xD83D), 0};
// One above 0x1FFFFF, the largest value the wide conversions are expected to take. It needs a
// wchar_t of more than 16 bits to be kept by the cast.
const wchar_t kTooLarge[] = {L'x', static_cast<wchar_t>(0x200000), 0};
// One above 255, the largest value of a byte.
const wchar_t kNotAByte[] = {L'x', static_cast<wchar_t>(0x100), 0};

TEST(StringBadInput, EveryMalformedTextReportsAndLeavesTheStringAsItWas) {
    // Each case: a string holding "ok", one change that must be refused.
    struct Case {
        const char* what;
        std::function<std::string()> contents;  // the string's units, as text
        // Works on the strings of the test by reference, so the table must not outlive them.
        std::function<void()> change;
        // The text that raised gives for the thrown error: with a number for the library's own
        // errors, or with the exception's name, as in invalid_argument.
        const char* error;
    };
    ByteString bytes = createByteString();
    Utf8String utf8 = createUtf8String();
    Utf32String utf32 = createUtf32String();
    // The specifications are declared before the strings made from them and so are destroyed after
    // them. A length of 3 leaves one free unit beside ok.
    const auto fixedSpec8 = fixedSpec(StringEncoding::Utf8, 3);
    const auto fixedSpec16 = fixedSpec(StringEncoding::Utf16, 3);
    const auto fixedSpec32 = fixedSpec(StringEncoding::Utf32, 3);
    const auto fixedSpecBytes = fixedSpec(StringEncoding::Byte, 3);
    Utf8String fixed8 = fixedString<Utf8String>(fixedSpec8);
    Utf16String fixed16 = fixedString<Utf16String>(fixedSpec16);
    Utf32String fixed32 = fixedString<Utf32String>(fixedSpec32);
    ByteString fixedBytes = fixedString<ByteString>(fixedSpecBytes);
    // Returns a function that reads the string when it is called, not when the table is built; the
    // strings get their ok only after that. A null pointer is shown as (null), since constructing
    // a std::string from one is undefined.
    const auto narrow = [](const auto& s) { return [s] { return std::string(s.get() ? s.get() : "(null)"); }; };
    // Writes wide units as numbers, because invalid ones could not be printed as text: ok becomes
    // 111 107, each followed by a space.
    const auto units = [](const auto& s) {
        return [s] {
            std::string out;
            for (long long u : unitsOf(s.get())) out += std::to_string(u) + " ";
            return out;
        };
    };
    const Case cases[] = {
        {"unpaired high surrogate into UTF-8", narrow(utf8), [&] { utf8.set(kUnpairedHigh); },
         "invalid_argument: Not a UTF-16 string"},
        {"high surrogate last into UTF-8", narrow(utf8), [&] { utf8.append(kHighLast); },
         "invalid_argument: Not a UTF-16 string"},
        {"wide unit at 0x200000 into UTF-8", narrow(utf8), [&] { utf8.set(kTooLarge); },
         "invalid_argument: Not a UTF-16 string"},
        {"unpaired high surrogate into UTF-32", units(utf32), [&] { utf32.append(kUnpairedHigh); },
         "invalid_argument: Not a UTF-16 string"},
        {"wide unit at 0x200000 into UTF-32", units(utf32), [&] { utf32.set(kTooLarge); },
         "invalid_argument: Not a UTF-16 string"},
        {"non-byte unit into bytes", narrow(bytes), [&] { bytes.set(kNotAByte); },
         "24: w_char value greater then what fits into a byte."},
        {"non-byte unit appended to bytes", narrow(bytes), [&] { bytes.append(kNotAByte); },
         "24: w_char value greater then what fits into a byte."},
        {"non-ASCII UTF-8 assigned to bytes", narrow(bytes),
         [&] {
             // The letter is valid UTF-8 but not ASCII, and that is enough for the assignment to a
             // byte string to fail.
             Utf8String accented = createUtf8String();
             accented.set("\xC3\xA9");
             bytes.adaptor()->setEqualTo(*accented.adaptor());
         },
         "29: NULL ByteString component."},
        {"invalid UTF-8 assigned to UTF-16", units(fixed16),
         [&] {
             ByteString invalid = createByteString();  // read as UTF-8
             // E2 opens a sequence of three bytes, but the letter z follows in place of a
             // continuation byte. The byte string accepts this; the fault shows only when the
             // UTF-16 string decodes it.
             invalid.set("a\xE2z");
             fixed16.adaptor()->setEqualTo(*invalid.adaptor());
         },
         "invalid_argument: invalid utf-8 string"},
        {"too long for a fixed UTF-8 string", narrow(fixed8), [&] { fixed8.set("abcd"); },
         "26: String length exceeds maximum capacity of 3."},
        {"appended beyond a fixed UTF-8 string", narrow(fixed8), [&] { fixed8.append("cd"); },
         "26: String length exceeds maximum capacity of 3."},
        {"wide text too long for a fixed UTF-8 string", narrow(fixed8), [&] { fixed8.set(L"\u00e9\u00e9"); },
         "26: String length exceeds maximum capacity of 3."},
        {"too long for a fixed UTF-16 string", units(fixed16), [&] { fixed16.set("abcd"); },
         "26: String length exceeds maximum capacity of 3."},
        {"too long for a fixed UTF-32 string", units(fixed32), [&] { fixed32.append(L"\U0001F600\U0001F600"); },
         "26: String length exceeds maximum capacity of 3."},
        {"reserve beyond a fixed byte string", narrow(fixedBytes), [&] { fixedBytes.reserve(4); },
         "26: String length exceeds maximum capacity of 3."},
        {"invalid UTF-8 counted", narrow(fixed8),
         [&] {
             Utf8String invalid = createUtf8String();
             // The bytes are placed directly because set refuses malformed UTF-8, and here the
             // counting has to meet it. F0 announces four bytes and only two are present.
             string_test::placeBytes(invalid, "a\xF0\x9F");  // cut short by the terminator
             invalid.length();
         },
         "25: Invalid UTF-8 string"},
    };
    // Done after the table is built, which works because its functions read and change the strings
    // only when called. Every string must hold two units by now, as the overflow rows count on it:
    // appending cd to a fixed ok needs 2 + 2 = 4 of 3 units.
    bytes.set("ok");
    utf8.set("ok");
    utf32.set(U"ok");
    fixed8.set("ok");
    fixed16.set(u"ok");
    fixed32.set(U"ok");
    fixedBytes.set("ok");
    for (const Case& c : cases) {
        // The strings are shared by the rows, so the contents are read just before each change. A
        // row that altered a string fails by itself and does not make later rows fail.
        const std::string before = c.contents();
        EXPECT_EQ(raised(c.change), c.error) << c.what;
        EXPECT_EQ(c.contents(), before) << c.what;
    }
}

TEST(StringBadInput, AnUnpairedHighSurrogateIsCountedAsInvalid) {
    Utf16String text = createUtf16String();
    const char16_t units[] = {u'a', static_cast<char16_t>(0xD83D), 0};
    // Setting succeeds, since a UTF-16 string takes units without checking pairs. The error comes
    // only from length, which has to decode them. The surrogate stands before the terminator here
    // and before a letter in the second text.
    text.set(units);
    EXPECT_EQ(raised([&] { text.length(); }), "53: Invalid UTF-16 string");
    const char16_t inside[] = {static_cast<char16_t>(0xD83D), u'b', 0};
    text.set(inside);
    EXPECT_EQ(raised([&] { text.length(); }), "53: Invalid UTF-16 string");
}

TEST(StringBadInput, ALoneLowSurrogateIsInvalidAsALoneHighOneIs) {
    // A UTF-16 string takes the units as they come; counting, walking and
    // comparing treat a low surrogate without its high one as text that does
    // not decode.
    Utf16String text = createUtf16String();
    const char16_t units[] = {u'a', static_cast<char16_t>(0xDC00), u'b', 0};
    text.set(units);
    EXPECT_EQ(raised([&] { text.length(); }), "53: Invalid UTF-16 string");
    // Walking does not throw as counting does. The first step gives the letter a and the second
    // returns false at the lone surrogate, so a caller cannot tell this end from the real one by
    // the result alone.
    Sequence walk = text.characters();
    ASSERT_TRUE(walk.next());
    EXPECT_FALSE(walk.next());
    const char16_t alone[] = {static_cast<char16_t>(0xDC00), 0};
    text.set(alone);
    // The string holds exactly the unit it is compared with, yet the result is 1 and not 0: an
    // undecodable text does not equal the same unit given as a character.
    EXPECT_EQ(text.adaptor()->compare(static_cast<char16_t>(0xDC00)), 1);
}

}  // namespace

namespace {

// The counterpart of fixedSpec for any storage. The length of 4 must agree with the number in the
// overflow message below.
boost::intrusive_ptr<DataSpecification> stringSpec(StringEncoding::type encoding, StringStorage::type storage) {
    // Fixed: room for four units. Optimized also wants a length.
    if (storage != StringStorage::Variable) {
        return DataSpecificationBuilder<16>().setEncoding(encoding).setStorage(storage).setFixedLength(4).build(
            DataSpecificationLevel::Access);
    }
    return DataSpecificationBuilder<16>().setEncoding(encoding).setStorage(storage).build(
        DataSpecificationLevel::Access);
}

// One string of each kind, all of one storage, each holding "ok".
struct Targets {
    // The constructor creates the four strings from their specifications and then fills them.
    // Encoding and handle type are matched by position: bytes, UTF-8, UTF-16, UTF-32.
    explicit Targets(StringStorage::type storage)
        : specs{stringSpec(StringEncoding::Byte, storage), stringSpec(StringEncoding::Utf8, storage),
                stringSpec(StringEncoding::Utf16, storage), stringSpec(StringEncoding::Utf32, storage)},
          bytes(fixedString<ByteString>(specs[0])),
          utf8(fixedString<Utf8String>(specs[1])),
          utf16(fixedString<Utf16String>(specs[2])),
          utf32(fixedString<Utf32String>(specs[3])) {
        bytes.set("ok");
        utf8.set("ok");
        utf16.set(u"ok");
        utf32.set(U"ok");
    }

    // Every string's units and capacity, as text.
    std::string contents() const {
        // Covers all four strings, not just the one a case changes, and includes the capacity, so
        // a refused change that had already enlarged a buffer would be noticed.
        std::string out;
        // For ok at a capacity of 4 this adds 111 107 /4; and a space, so the units of one string
        // cannot run into those of the next.
        const auto add = [&out](const std::vector<long long>& units, const String& s) {
            for (long long u : units) out += std::to_string(u) + " ";
            out += "/" + std::to_string(s.capacity()) + "; ";
        };
        add(unitsOf(bytes.get()), bytes);
        add(unitsOf(utf8.get()), utf8);
        add(unitsOf(utf16.get()), utf16);
        add(unitsOf(utf32.get()), utf32);
        return out;
    }

    // Must stay above the strings: members are initialized in the order of declaration, and the
    // strings are created from these. The specifications are also destroyed last.
    boost::intrusive_ptr<DataSpecification> specs[4];
    ByteString bytes;
    Utf8String utf8;
    Utf16String utf16;
    Utf32String utf32;
};

// Byte strings take any bytes except zero, which ends the text, so they can carry malformed UTF-8
// into an assignment or conversion.
ByteString bytesHolding(const char* text) {
    ByteString s = createByteString();
    s.set(text);
    return s;
}

// Takes separate units so that lone surrogates can be written as numbers. The temporary
// std::u16string adds the terminator that set needs; a unit of 0 in the list would end the text
// early.
Utf16String utf16Holding(std::initializer_list<char16_t> units) {
    std::u16string text(units);
    Utf16String s = createUtf16String();
    s.set(text.c_str());
    return s;
}

// Takes code points that are no characters, such as 0xD800 or 0x200000, because a UTF-32 string
// stores its units unchecked.
Utf32String utf32Holding(std::initializer_list<char32_t> units) {
    std::u32string text(units);
    Utf32String s = createUtf32String();
    s.set(text.c_str());
    return s;
}

// Puts the bytes in directly, because set would refuse them. This is how a UTF-8 string gets
// malformed contents for the tests that read from one.
Utf8String utf8Placed(const char* bytes) {
    Utf8String s = createUtf8String();
    string_test::placeBytes(s, bytes);
    return s;
}

const wchar_t kLoneLow[] = {static_cast<wchar_t>(0xDC00), 0};
const wchar_t kLowAfterText[] = {L'x', static_cast<wchar_t>(0xDC00), 0};
// Both halves of a pair are present but in the wrong order, so a check that only counted
// surrogates would accept it.
const wchar_t kLowBeforeHigh[] = {static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800), 0};
const wchar_t kLoneHigh[] = {static_cast<wchar_t>(0xD800), L'y', 0};
// The message names the encoding of the source, not of the target: UTF-16 assigned to a UTF-8
// string reports UTF-16, and wchar_t text is reported as UTF-16 too.
const char* const kNotUtf8 = "invalid_argument: invalid utf-8 string";
const char* const kNotUtf16 = "invalid_argument: Not a UTF-16 string";
const char* const kNotUtf32 = "invalid_argument: Not a UTF-32 string";
// The 4 is the fixed length given by stringSpec; change both together.
const char* const kOverflow = "26: String length exceeds maximum capacity of 4.";

// Runs each malformed input against three kinds of storage, because a partial write could leave
// different traces in each of them. The contents must be equal before and after, capacity
// included.
TEST(StringBadInput, EveryEntryPointOfEveryStorageRefusesMalformedTextAndChangesNothing) {
    struct Case {
        const char* what;
        // Receives its strings as an argument and captures nothing, so one table serves every
        // storage and each run gets fresh strings.
        std::function<void(Targets&)> change;
        const char* error;
    };
    // Among the UTF-8 rows, ED B0 80 follows the three-byte pattern but encodes U+DC00, and ED A0
    // BD encodes U+D83D. Surrogates are not characters, so these are refused although their bytes
    // are well formed one by one. The last two rows are valid text that merely does not fit ASCII.
    const Case cases[] = {
        // Text that is not UTF-8 into a UTF-8 string.
        {"set 0xFF into UTF-8", [](Targets& t) { t.utf8.set("\xFF"); }, kNotUtf8},
        {"append 0xFF to UTF-8", [](Targets& t) { t.utf8.append("\xFF"); }, kNotUtf8},
        {"append a lead byte cut short", [](Targets& t) { t.utf8.append("a\xE2"); }, kNotUtf8},
        {"set a stray continuation byte", [](Targets& t) { t.utf8.set("\x80"); }, kNotUtf8},
        {"set a lead byte before ASCII", [](Targets& t) { t.utf8.set("\xE2z"); }, kNotUtf8},
        {"append an encoded low surrogate", [](Targets& t) { t.utf8.append("\xED\xB0\x80"); }, kNotUtf8},
        {"set an encoded high surrogate", [](Targets& t) { t.utf8.set("\xED\xA0\xBD"); }, kNotUtf8},
        // Unpaired surrogates and code points beyond 0x1FFFFF in wchar_t text.
        {"set a lone low surrogate into UTF-8", [](Targets& t) { t.utf8.set(kLoneLow); }, kNotUtf16},
        {"append a lone low surrogate to UTF-8", [](Targets& t) { t.utf8.append(kLowAfterText); }, kNotUtf16},
        {"set a low before a high into UTF-8", [](Targets& t) { t.utf8.set(kLowBeforeHigh); }, kNotUtf16},
        {"append a lone high surrogate to UTF-8", [](Targets& t) { t.utf8.append(kLoneHigh); }, kNotUtf16},
        {"set a lone low surrogate into UTF-32", [](Targets& t) { t.utf32.set(kLoneLow); }, kNotUtf16},
        {"append a lone low surrogate to UTF-32", [](Targets& t) { t.utf32.append(kLowAfterText); }, kNotUtf16},
        {"append a lone high surrogate to UTF-32", [](Targets& t) { t.utf32.append(kLoneHigh); }, kNotUtf16},
        {"append a wide unit at 0x200000 to UTF-32", [](Targets& t) { t.utf32.append(kTooLarge); }, kNotUtf16},
        {"set a wide unit at 0x200000 into UTF-8", [](Targets& t) { t.utf8.set(kTooLarge); }, kNotUtf16},
        // Units that are no byte.
        {"append a unit above 255 to bytes", [](Targets& t) { t.bytes.append(kNotAByte); },
         "24: w_char value greater then what fits into a byte."},
        // Assignment across encodings.
        {"UTF-16 lone low assigned to UTF-8",
         [](Targets& t) { t.utf8.adaptor()->setEqualTo(*utf16Holding({u'a', 0xDC00}).adaptor()); }, kNotUtf16},
        {"UTF-16 lone high assigned to UTF-8",
         [](Targets& t) { t.utf8.adaptor()->setEqualTo(*utf16Holding({0xD800, u'a'}).adaptor()); }, kNotUtf16},
        {"UTF-16 lone low assigned to UTF-32",
         [](Targets& t) { t.utf32.adaptor()->setEqualTo(*utf16Holding({0xDFFF}).adaptor()); }, kNotUtf16},
        {"UTF-32 0x200000 assigned to UTF-8",
         [](Targets& t) { t.utf8.adaptor()->setEqualTo(*utf32Holding({U'a', 0x200000}).adaptor()); }, kNotUtf32},
        {"UTF-32 surrogate assigned to UTF-8",
         [](Targets& t) { t.utf8.adaptor()->setEqualTo(*utf32Holding({0xDC00}).adaptor()); }, kNotUtf32},
        {"UTF-32 surrogate assigned to UTF-16",
         [](Targets& t) { t.utf16.adaptor()->setEqualTo(*utf32Holding({0xD800}).adaptor()); }, kNotUtf32},
        {"UTF-32 0x200000 assigned to UTF-16",
         [](Targets& t) { t.utf16.adaptor()->setEqualTo(*utf32Holding({0x200000}).adaptor()); }, kNotUtf32},
        {"bytes that are not UTF-8 assigned to UTF-8",
         [](Targets& t) { t.utf8.adaptor()->setEqualTo(*bytesHolding("\xFF").adaptor()); }, kNotUtf8},
        {"bytes that are not UTF-8 assigned to UTF-32",
         [](Targets& t) { t.utf32.adaptor()->setEqualTo(*bytesHolding("a\xC3").adaptor()); }, kNotUtf8},
        {"invalid UTF-8 contents assigned to UTF-16",
         [](Targets& t) { t.utf16.adaptor()->setEqualTo(*utf8Placed("\xED\xB0\x80").adaptor()); }, kNotUtf8},
        {"non-ASCII UTF-16 assigned to bytes",
         [](Targets& t) { t.bytes.adaptor()->setEqualTo(*utf16Holding({0xE9}).adaptor()); },
         "29: NULL ByteString component."},
        {"non-ASCII UTF-32 assigned to bytes",
         [](Targets& t) { t.bytes.adaptor()->setEqualTo(*utf32Holding({0x1F600}).adaptor()); },
         "29: NULL ByteString component."},
    };
    for (StringStorage::type storage : {StringStorage::Fixed, StringStorage::Variable, StringStorage::Optimized}) {
        for (const Case& c : cases) {
            // New strings for each case and storage, each holding ok, so no case depends on what
            // an earlier one did.
            Targets targets(storage);
            const std::string before = targets.contents();
            EXPECT_EQ(raised([&] { c.change(targets); }), c.error) << c.what << ", storage " << storage;
            EXPECT_EQ(targets.contents(), before) << c.what << ", storage " << storage;
        }
    }
}

// These texts are well formed and fail on length alone, each needing five units. Appending abc
// gives 2 + 3. In UTF-8 U+1F600 and a take 4 + 1, and appended to ok in UTF-16 they take 2 + 2 +
// 1. The last change asks for the fifth unit by reserve, without any text.
TEST(StringBadInput, AFixedStringRefusesEveryTextTooLongForIt) {
    // Room for four units; each holds "ok".
    const std::function<void(Targets&)> changes[] = {
        [](Targets& t) { t.bytes.set("abcde"); },
        [](Targets& t) { t.bytes.append(L"abc"); },
        [](Targets& t) { t.utf8.append("abc"); },
        [](Targets& t) { t.utf8.set(L"\U0001F600a"); },
        [](Targets& t) { t.utf16.append(u"\U0001F600a"); },
        [](Targets& t) { t.utf16.set("abcde"); },
        [](Targets& t) { t.utf32.append(U"abc"); },
        [](Targets& t) { t.utf32.set("abcde"); },
        [](Targets& t) { t.utf32.append(L"\U0001F600\U0001F600a"); },
        [](Targets& t) { t.utf8.adaptor()->setEqualTo(*utf32Holding({0x1F600, U'a'}).adaptor()); },
        [](Targets& t) { t.utf16.adaptor()->setEqualTo(*bytesHolding("abcde").adaptor()); },
        [](Targets& t) { t.utf16.reserve(5); },
    };
    // The changes have no names, so their position in the array, from 0, identifies a failing one
    // in the messages.
    int index = 0;
    for (const auto& change : changes) {
        // Only fixed storage has a limit that these texts exceed, so the other two kinds are not
        // tried here.
        Targets targets(StringStorage::Fixed);
        const std::string before = targets.contents();
        EXPECT_EQ(raised([&] { change(targets); }), kOverflow) << "change " << index;
        EXPECT_EQ(targets.contents(), before) << "change " << index;
        ++index;
    }
}

TEST(StringBadInput, EveryConversionRefusesMalformedTextAndLeavesItsSourceAlone) {
    // Each case converts one source; the source must read the same after.
    struct Case {
        const char* what;
        std::function<std::string()> source;  // the source's units, as text
        std::function<bool()> convert;        // true when it gave a string
        // Either an error's text or no string, the marker which the loop below produces for an
        // empty result without an error.
        const char* error;
    };
    // Shows the units as numbers, read anew at each call, so that the source can be compared
    // before and after its conversion.
    const auto unitsText = [](const auto& s) {
        return [s] {
            std::string out;
            for (long long u : unitsOf(s.get())) out += std::to_string(u) + " ";
            return out;
        };
    };
    // FF cannot occur anywhere in UTF-8. The next source lacks the last of the four bytes that F0
    // announces, and the third is an encoded low surrogate.
    const ByteString notUtf8 = bytesHolding("a\xFF");
    const ByteString cutShort = bytesHolding("a\xF0\x9F\x98");
    const ByteString surrogate8 = bytesHolding("\xED\xB0\x80");
    // C3 opens a sequence of two bytes, but the parenthesis after it is no continuation byte.
    const Utf8String placed = utf8Placed("\xC3(");
    // The one well-formed source: it cannot become a byte string because its letter is not ASCII.
    // The lambda is called on the spot so that the string can be filled and still be const.
    const Utf8String accented = [] {
        Utf8String s = createUtf8String();
        s.set("\xC3\xA9");
        return s;
    }();
    const Utf16String loneLow = utf16Holding({u'a', 0xDC00});
    const Utf16String loneHigh = utf16Holding({0xD83D, u'a'});
    const Utf32String tooLarge = utf32Holding({U'a', 0x200000});
    // The last of the surrogates, where the assignments above use the first low and the first high
    // one, so both ends of the range are tried.
    const Utf32String surrogate32 = utf32Holding({0xDFFF});
    // A surrogate pair reaches no further than U+10FFFF, so this value has no form in UTF-16. It
    // is tried only against that target.
    const Utf32String aboveUnicode = utf32Holding({0x110000});
    // The last three rows differ from the rest. Conversion to bytes reports nothing, neither for
    // valid text that is not ASCII nor for malformed UTF-16 and UTF-32, so callers have to test
    // the handle they get.
    const Case cases[] = {
        {"bytes to UTF-8", unitsText(notUtf8), [&] { return bool(convertToUtf8String(notUtf8)); }, kNotUtf8},
        {"bytes to UTF-16", unitsText(cutShort), [&] { return bool(convertToUtf16String(cutShort)); }, kNotUtf8},
        {"bytes to UTF-32", unitsText(surrogate8), [&] { return bool(convertToUtf32String(surrogate8)); }, kNotUtf8},
        {"UTF-8 to UTF-16", unitsText(placed), [&] { return bool(convertToUtf16String(placed)); }, kNotUtf8},
        {"UTF-8 to UTF-32", unitsText(placed), [&] { return bool(convertToUtf32String(placed)); }, kNotUtf8},
        {"UTF-16 lone low to UTF-8", unitsText(loneLow), [&] { return bool(convertToUtf8String(loneLow)); },
         kNotUtf16},
        {"UTF-16 lone high to UTF-8", unitsText(loneHigh), [&] { return bool(convertToUtf8String(loneHigh)); },
         kNotUtf16},
        {"UTF-16 lone low to UTF-32", unitsText(loneLow), [&] { return bool(convertToUtf32String(loneLow)); },
         kNotUtf16},
        {"UTF-16 lone high to UTF-32", unitsText(loneHigh), [&] { return bool(convertToUtf32String(loneHigh)); },
         kNotUtf16},
        {"UTF-32 0x200000 to UTF-8", unitsText(tooLarge), [&] { return bool(convertToUtf8String(tooLarge)); },
         kNotUtf32},
        {"UTF-32 surrogate to UTF-8", unitsText(surrogate32), [&] { return bool(convertToUtf8String(surrogate32)); },
         kNotUtf32},
        {"UTF-32 0x200000 to UTF-16", unitsText(tooLarge), [&] { return bool(convertToUtf16String(tooLarge)); },
         kNotUtf32},
        {"UTF-32 surrogate to UTF-16", unitsText(surrogate32),
         [&] { return bool(convertToUtf16String(surrogate32)); }, kNotUtf32},
        {"UTF-32 above U+10FFFF to UTF-16", unitsText(aboveUnicode),
         [&] { return bool(convertToUtf16String(aboveUnicode)); }, kNotUtf32},
        // Non-ASCII into a byte string gives an empty handle and no error.
        {"UTF-8 to bytes", unitsText(accented), [&] { return bool(convertToByteString(accented)); }, "no string"},
        {"UTF-16 to bytes", unitsText(loneLow), [&] { return bool(convertToByteString(loneLow)); }, "no string"},
        {"UTF-32 to bytes", unitsText(tooLarge), [&] { return bool(convertToByteString(tooLarge)); }, "no string"},
    };
    for (const Case& c : cases) {
        const std::string before = c.source();
        // Starts as true because a throwing conversion skips the assignment. The value then stays
        // true and the error text alone decides.
        bool made = true;
        const std::string error = raised([&] { made = c.convert(); });
        // An empty handle without an error becomes no string. A conversion that succeeds leaves no
        // error, which is in no row of the table, so an unexpected success fails the test.
        EXPECT_EQ(error == "no error" && !made ? "no string" : error, c.error) << c.what;
        EXPECT_EQ(c.source(), before) << c.what;
    }
}

}  // namespace
