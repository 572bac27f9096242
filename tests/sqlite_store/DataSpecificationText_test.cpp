// The text by which the store keeps a data specification: written and read
// back, it gives the same specification; texts that are not one are
// refused with what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataSpecificationText.h"
#include "sqlite_store/StoreTestFile.h"
#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf8String.h"

using namespace store_file_test;
using object_test::raised;
using vela::data::DataSpecificationBuilder;
using vela::sqlite::specificationFromText;
using vela::sqlite::specificationToText;

namespace {

Specification fixedString(unsigned short length) {
    return DataSpecificationBuilder<16>()
        .setEncoding(vela::data::StringEncoding::Utf8)
        .setStorage(vela::data::StringStorage::Fixed)
        .setFixedLength(length)
        .build(DataSpecificationLevel::Access);
}

// Writes each specification to text, reads it back and compares the two property by property. The
// list includes nested elements, a map, class names with spaces and a Compare level, so these have
// to survive the text as well.
TEST(SpecificationText, EverySpecificationAStoreKeepsReadsBackAsItWasWritten) {
    const std::vector<Specification> specifications = {
        standard<bool>(),
        standard<char16_t>(),
        standard<signed char>(),
        standard<unsigned long long>(),
        standard<float>(),
        standard<vela::data::DotNetDecimal>(),
        standard<vela::data::Date>(),
        standard<vela::data::Guid>(),
        standard<vela::data::Utf8String>(),
        standard<vela::data::ByteString>(),
        fixedString(10),
        object_test::list(object_test::int32()),
        object_test::list(fixedString(3)),
        setOf(standard<vela::data::Utf8String>()),
        mapOf(object_test::int32(), object_test::list(object_test::float64())),
        object_test::referenceTo("spec text.Some class"),
        object_test::embedded("spec text.Other"),
        DataSpecificationBuilder<131072>().setElementSpecification(object_test::int16()).build(
            DataSpecificationLevel::Access),
        DataSpecificationBuilder<12>().build(DataSpecificationLevel::Compare),
    };
    for (const Specification& written : specifications) {
        const std::string text = specificationToText(written.get());
        const Specification read = specificationFromText(text);
        // Stops the test when nothing was read, since the checks below dereference it.
        ASSERT_TRUE(read) << text;
        EXPECT_STREQ(read->toString(), written->toString()) << text;
        EXPECT_EQ(read->logicalType(), written->logicalType()) << text;
        EXPECT_EQ(read->encoding(), written->encoding()) << text;
        EXPECT_EQ(read->storage(), written->storage()) << text;
        EXPECT_EQ(read->specificationLevel(), written->specificationLevel()) << text;
        // Asked in both directions, because accepting another specification need not be mutual.
        EXPECT_TRUE(read->isCompatibleWith(*written, false) && written->isCompatibleWith(*read, false)) << text;
        // Writing the copy must give the same text again, so repeated round trips do not alter
        // what is stored.
        EXPECT_EQ(specificationToText(read.get()), text);
    }
    // A null specification has a text of its own, "-", which reads back as null and not as an
    // error.
    EXPECT_EQ(specificationToText(nullptr), "-");
    EXPECT_FALSE(specificationFromText("-"));
}

// In these texts a name is its length, a colon and its characters: "5:ab" promises five and brings
// two, and "3x" lacks the colon. "4 1 4 1" is complete, so "4 1 4" runs out of numbers and "more"
// is left over.
TEST(SpecificationText, TextsThatAreNoSpecificationAreRefusedWithWhatIsWrong) {
    std::string deep;
    // Each round opens one more element specification inside the last, 70 deep; the closing "-"
    // ends the innermost, so depth is the only thing wrong.
    for (int i = 0; i < 70; ++i) deep += "131072 0 0 1 ";
    deep += "-";
    const struct {
        std::string text;
        const char* wrong;
    } cases[] = {
        {"", "a number expected"},
        {"four", "a number expected"},
        {"4 1 4", "a number expected"},
        {"4 1 4 1 more", "text after its end"},
        {"4 1 4 7", "a number out of range"},
        {"16 2 2 1 99999", "a number out of range"},
        {"4096 0 0 1 0 5:ab", "a name cut short"},
        {"8192 0 0 1 0 3x", "a name expected"},
        {deep, "nested too deeply"},
    };
    for (const auto& bad : cases) {
        // The message quotes the refused text in full, even the deep one of 70 times 13 characters
        // and a dash, 911 in all.
        const std::string expected =
            "36: Stored specification \"" + bad.text + "\" is unreadable (" + bad.wrong + "): specification.";
        EXPECT_EQ(raised([&] { specificationFromText(bad.text); }), expected) << bad.text;
    }
}

}  // namespace
