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

template <class Handle>
Handle fixedString(const boost::intrusive_ptr<DataSpecification>& spec) {
    using Adaptor = std::remove_pointer_t<decltype(std::declval<Handle>().adaptor())>;
    return Handle(dynamic_cast<Adaptor*>(vela::data_store::transient::TransientDataStore::instance().createAdaptor(spec.get())));
}

const wchar_t kUnpairedHigh[] = {L'x', static_cast<wchar_t>(0xD83D), L'y', 0};
const wchar_t kHighLast[] = {L'x', static_cast<wchar_t>(0xD83D), 0};
const wchar_t kTooLarge[] = {L'x', static_cast<wchar_t>(0x200000), 0};
const wchar_t kNotAByte[] = {L'x', static_cast<wchar_t>(0x100), 0};

TEST(StringBadInput, EveryMalformedTextReportsAndLeavesTheStringAsItWas) {
    // Each case: a string holding "ok", one change that must be refused.
    struct Case {
        const char* what;
        std::function<std::string()> contents;  // the string's units, as text
        std::function<void()> change;
        const char* error;
    };
    ByteString bytes = createByteString();
    Utf8String utf8 = createUtf8String();
    Utf32String utf32 = createUtf32String();
    const auto fixedSpec8 = fixedSpec(StringEncoding::Utf8, 3);
    const auto fixedSpec16 = fixedSpec(StringEncoding::Utf16, 3);
    const auto fixedSpec32 = fixedSpec(StringEncoding::Utf32, 3);
    const auto fixedSpecBytes = fixedSpec(StringEncoding::Byte, 3);
    Utf8String fixed8 = fixedString<Utf8String>(fixedSpec8);
    Utf16String fixed16 = fixedString<Utf16String>(fixedSpec16);
    Utf32String fixed32 = fixedString<Utf32String>(fixedSpec32);
    ByteString fixedBytes = fixedString<ByteString>(fixedSpecBytes);
    const auto narrow = [](const auto& s) { return [s] { return std::string(s.get() ? s.get() : "(null)"); }; };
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
             Utf8String accented = createUtf8String();
             accented.set("\xC3\xA9");
             bytes.adaptor()->setEqualTo(*accented.adaptor());
         },
         "29: NULL ByteString component."},
        {"invalid UTF-8 assigned to UTF-16", units(fixed16),
         [&] {
             Utf8String invalid = createUtf8String();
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
             invalid.set("a\xF0\x9F");  // cut short by the terminator
             invalid.length();
         },
         "25: Invalid UTF-8 string"},
    };
    bytes.set("ok");
    utf8.set("ok");
    utf32.set(U"ok");
    fixed8.set("ok");
    fixed16.set(u"ok");
    fixed32.set(U"ok");
    fixedBytes.set("ok");
    for (const Case& c : cases) {
        const std::string before = c.contents();
        EXPECT_EQ(raised(c.change), c.error) << c.what;
        EXPECT_EQ(c.contents(), before) << c.what;
    }
}

TEST(StringBadInput, AnUnpairedHighSurrogateIsCountedAsInvalid) {
    Utf16String text = createUtf16String();
    const char16_t units[] = {u'a', static_cast<char16_t>(0xD83D), 0};
    text.set(units);
    EXPECT_EQ(raised([&] { text.length(); }), "53: Invalid UTF-16 string");
    const char16_t inside[] = {static_cast<char16_t>(0xD83D), u'b', 0};
    text.set(inside);
    EXPECT_EQ(raised([&] { text.length(); }), "53: Invalid UTF-16 string");
}

}  // namespace
