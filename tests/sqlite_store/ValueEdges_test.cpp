// Values at the edges of what the database's columns hold, and names that
// its SQL would misread or cut short: NaN and infinities, negative zero,
// the extremes of every integer width (unsigned 64-bit values above the
// signed range), strings whose code units hold zero bytes, text that reads
// as SQL, empty and null strings, quotes, colons and placeholders in class
// and attribute names, and long names that share their beginning. Written
// in one process, read back bit for bit in the next.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/ClassBuilder.h"

using namespace store_file_test;
using object_test::Access;
using object_test::freeValue;
using store_test::require;
using vela::data::Class;
using vela::data::Object;

namespace {

// One row of values for an object of edges.Numbers. The cases are brace-initialised by position,
// so the order of the fields must match the order of the values below.
struct Numbers {
    double d;
    float f;
    unsigned long long u;
    long long s;
    unsigned int u32;
    signed char tiny;
};

const std::vector<Numbers>& numberCases() {
    // The reader matches case i with the i-th scanned object, so the order counts. 1ULL << 63 is
    // 9223372036854775808, one more than a signed 64-bit column can hold, and the fourth case has
    // the value just below it. The sixth case holds the smallest positive double and float, and
    // 0.1 has no exact binary form, so digits lost on the way would show.
    static const std::vector<Numbers> cases = {
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0},
        {std::numeric_limits<double>::infinity(), -std::numeric_limits<float>::infinity(), 1ULL << 63,
         std::numeric_limits<long long>::min(), 0xFFFFFFFFu, -128},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<float>::infinity(),
         std::numeric_limits<unsigned long long>::max(), std::numeric_limits<long long>::max(), 0x80000000u, 127},
        {-0.0, -0.0f, (1ULL << 63) - 1, -1, 1, -1},
        {DBL_MAX, FLT_MAX, 18446744073709551000ULL, -9000000000000000000LL, 4000000000u, 1},
        {4.9406564584124654e-324, 1.4e-45f, 1, 1, 2, 2},
        {0.1, 0.1f, 12345678901234567890ULL, 1234567890123456789LL, 3, 3},
    };
    return cases;
}

// Equal bit for bit, but any NaN equals any NaN (a server keeps NaN as its
// own one).
template <class T>
bool same(T read, T written) {
    // Comparing with == would let a lost sign pass, since -0.0 == 0.0 is true while their bytes
    // differ. A NaN read where a number was written still fails, because the bytes then differ
    // too.
    if (std::isnan(written)) return std::isnan(read);
    return std::memcmp(&read, &written, sizeof read) == 0;
}

const std::vector<std::string>& texts() {
    // The first text tries to end a string literal and start a statement of its own, and the
    // second looks like bound parameters. The fifth has characters of three and four UTF-8 bytes,
    // the latter a surrogate pair in UTF-16.
    static const std::vector<std::string> cases = {
        "'); DROP TABLE objects; --", "$1 ?1 :name @x", "it's \"quoted\"", "", "\xE2\x82\xAC \xF0\x9F\x98\x80",
        std::string(5000, 'x'),
    };
    return cases;
}

// Every byte but zero, which ends a byte string.
std::string everyByte() {
    std::string bytes;
    // The counter is an int because a char cannot reach 256, where the loop stops. The result is
    // 255 bytes long, and most of its upper half is not valid UTF-8, so it suits the byte string
    // alone.
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// The colon also separates a class's name from its number in a table name, and "x#2" below has the
// form of a column name, so neither mark can be taken to appear just once.
const std::string QuotedClass = "edges.it's \"q\":and:colons";
const std::vector<std::string>& quotedAttributes() {
    static const std::vector<std::string> names{"a:b", "it's", "q\"uote", "$1", "?1", "x#2"};
    return names;
}

// Long names that differ only after a beginning longer than a server keeps,
// with characters of two bytes around where it would cut them.
std::string longStem() {
    // The stem is 6 + 40 * 2 = 86 bytes long. PostgreSQL keeps 63 bytes of an identifier, which
    // leaves 57 after "edges.": 28 whole characters and the first half of the next.
    std::string stem = "edges.";
    for (int i = 0; i < 40; ++i) stem += "\xC3\xA9";  // é
    return stem;
}

void defineClasses() {
    activatePersistent(vela::data::ClassBuilder("edges.Numbers")
                           .addAttribute("d", object_test::float64())
                           .addAttribute("f", standard<float>())
                           .addAttribute("u", standard<unsigned long long>())
                           .addAttribute("s", standard<long long>())
                           .addAttribute("u32", standard<unsigned int>())
                           .addAttribute("tiny", standard<signed char>())
                           .build());
    activatePersistent(vela::data::ClassBuilder("edges.Strings")
                           .addAttribute("text", standard<vela::data::Utf8String>())
                           .addAttribute("wide", standard<vela::data::Utf16String>())
                           .addAttribute("bytes", standard<vela::data::ByteString>())
                           .build());
    vela::data::ClassBuilder quoted(QuotedClass.c_str());
    for (const std::string& name : quotedAttributes()) quoted.addAttribute(name.c_str(), object_test::int32());
    activatePersistent(quoted.build());
    // The two classes differ in their last letter, and the attributes of each in their last digit,
    // so names cut short would collide both as tables and as columns.
    for (const char* end : {"A", "B"}) {
        activatePersistent(vela::data::ClassBuilder((longStem() + end).c_str())
                               .addAttribute((longStem() + "1").c_str(), object_test::int32())
                               .addAttribute((longStem() + "2").c_str(), object_test::int32())
                               .build());
    }
}

// The writer fetches its classes by name from the provider, so a name that was mangled on
// activation fails here, with the name as the message, before an object is made.
Class named(const std::string& name) {
    const Class found = vela::schema_provider::SchemaProvider::defaultPersistentProvider()->lookupClass(name.c_str(), false);
    require(static_cast<bool>(found), name.c_str());
    return found;
}

void writeEverything() {
    defineClasses();
    for (const Numbers& n : numberCases()) {
        Object made = vela::data::createPersistentObject(named("edges.Numbers"));
        made["d"] = freeValue<double>(n.d);
        made["f"] = freeValue<float>(n.f);
        made["u"] = freeValue<unsigned long long>(n.u);
        made["s"] = freeValue<long long>(n.s);
        made["u32"] = freeValue<unsigned int>(n.u32);
        made["tiny"] = freeValue<signed char>(n.tiny);
    }
    for (std::size_t i = 0; i < texts().size(); ++i) {
        Object made = vela::data::createPersistentObject(named("edges.Strings"));
        Access::get<vela::data::Utf8String>(made["text"]).set(texts()[i].c_str());
        // The UTF-16 string is set from UTF-8 text, so the accessor converts it. An ASCII letter
        // such as x becomes a code unit with a zero byte in it, which must not end the value in
        // the store.
        Access::get<vela::data::Utf16String>(made["wide"]).set(texts()[i].c_str());
        // The first text gives way to the string of all non-zero bytes, and the reader makes the
        // same exception for index 0. The temporary string lives until the end of the statement,
        // so its pointer is still good during set.
        Access::get<vela::data::ByteString>(made["bytes"]).set(i == 0 ? everyByte().c_str() : texts()[i].c_str());
    }
    // Null strings: a new attribute string is empty, not null.
    Object nulls = vela::data::createPersistentObject(named("edges.Strings"));
    // The casts choose the overload: the UTF-16 string can be set from char or char16_t pointers,
    // and a bare nullptr would fit both.
    Access::get<vela::data::Utf8String>(nulls["text"]).set(static_cast<const char*>(nullptr));
    Access::get<vela::data::Utf16String>(nulls["wide"]).set(static_cast<const char16_t*>(nullptr));
    Access::get<vela::data::ByteString>(nulls["bytes"]).set(static_cast<const char*>(nullptr));

    Object quoted = vela::data::createPersistentObject(named(QuotedClass));
    int value = 1;
    for (const std::string& name : quotedAttributes()) object_test::write(quoted[name.c_str()], value++);
    // Class A gets 1 and 2, class B gets 11 and 12. The four values differ, so a mix-up of either
    // classes or attributes is seen on reading.
    for (int which = 0; which < 2; ++which) {
        Object made = vela::data::createPersistentObject(named(longStem() + (which == 0 ? "A" : "B")));
        object_test::write(made[(longStem() + "1").c_str()], 10 * which + 1);
        object_test::write(made[(longStem() + "2").c_str()], 10 * which + 2);
    }
}

// Collects the objects in the order of the scan, which the reader takes to be the order of writing
// when it matches them with the cases by index.
std::vector<Object> scanned(const std::string& className) {
    std::vector<Object> found;
    vela::data::Sequence scan = vela::data::createScanSequence(0, className.c_str());
    while (scan.next()) found.push_back(Access::get<Object>(scan.current()));
    return found;
}

void readEverything() {
    const std::vector<Object> numbers = scanned("edges.Numbers");
    // The sizes must agree before the loop, which uses one index for both lists.
    require(numbers.size() == numberCases().size(), "every number object");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const Numbers& n = numberCases()[i];
        Object object = numbers[i];
        const std::string which = "case " + std::to_string(i) + ": ";
        require(same(Access::get<double>(object["d"]), n.d), (which + "double").c_str());
        require(same(Access::get<float>(object["f"]), n.f), (which + "float").c_str());
        require(Access::get<unsigned long long>(object["u"]) == n.u, (which + "unsigned 64-bit").c_str());
        require(Access::get<long long>(object["s"]) == n.s, (which + "signed 64-bit").c_str());
        require(Access::get<unsigned int>(object["u32"]) == n.u32, (which + "unsigned 32-bit").c_str());
        require(Access::get<signed char>(object["tiny"]) == n.tiny, (which + "8-bit").c_str());
    }

    const std::vector<Object> strings = scanned("edges.Strings");
    // One object more than there are texts: the one with the null strings, written last and
    // therefore found at the back.
    require(strings.size() == texts().size() + 1, "every string object");
    for (std::size_t i = 0; i < texts().size(); ++i) {
        Object object = strings[i];
        const vela::data::Utf8String text = Access::get<vela::data::Utf8String>(object["text"]);
        // The null check comes first because building a std::string from a null pointer is
        // undefined.
        require(!text.isNull() && std::string(text.get()) == texts()[i], ("text " + std::to_string(i)).c_str());
        // The expected text goes through the same conversion in memory, so a difference points to
        // the store and not to the conversion from UTF-8.
        vela::data::Utf16String expected = vela::data::createUtf16String();
        expected.set(texts()[i].c_str());
        const vela::data::Utf16String wide = Access::get<vela::data::Utf16String>(object["wide"]);
        require(!wide.isNull() && std::u16string(wide.get()) == std::u16string(expected.get()),
                ("UTF-16 text " + std::to_string(i)).c_str());
        const vela::data::ByteString bytes = Access::get<vela::data::ByteString>(object["bytes"]);
        require(!bytes.isNull() && std::string(bytes.get()) == (i == 0 ? everyByte() : texts()[i]),
                ("bytes " + std::to_string(i)).c_str());
    }
    Object nulls = strings.back();
    require(Access::get<vela::data::Utf8String>(nulls["text"]).isNull() &&
                Access::get<vela::data::Utf16String>(nulls["wide"]).isNull() &&
                Access::get<vela::data::ByteString>(nulls["bytes"]).isNull(),
            "null strings stay null");

    std::vector<Object> quoted = scanned(QuotedClass);
    // Checked before quoted[0] is used, which would be undefined on an empty list.
    require(quoted.size() == 1, "the object of the quoted class");
    int value = 1;
    for (const std::string& name : quotedAttributes())
        require(Access::get<int>(quoted[0][name.c_str()]) == value++, name.c_str());
    for (int which = 0; which < 2; ++which) {
        std::vector<Object> found = scanned(longStem() + (which == 0 ? "A" : "B"));
        require(found.size() == 1, "one object of each long-named class");
        require(Access::get<int>(found[0][(longStem() + "1").c_str()]) == 10 * which + 1 &&
                    Access::get<int>(found[0][(longStem() + "2").c_str()]) == 10 * which + 2,
                "the long-named attributes keep their own values");
    }
}

// The reading step defines no classes and finds them by name in the store, so it depends on the
// writing step having run first on the same file or database.
TEST(ValueEdges, ExtremeValuesAndAwkwardNamesReadBackExactly) {
    const TestStoreFile file("edges");
    EXPECT_IN_FRESH_PROCESS(writeEverything());
    EXPECT_IN_FRESH_PROCESS(readEverything());
}

}  // namespace
