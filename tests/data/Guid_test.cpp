/*
 * Checks the 16-byte identifier value through its text form, its byte order and its copies.
 * Generated values can only be tested for shape and distinctness, so the ordering and layout tests
 * build identifiers from known bytes instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "vela/data/Guid.h"

using vela::data::Guid;

namespace {

Guid withBytes(unsigned char first, unsigned char fill) {
    Guid::Impl bytes;
    std::memset(bytes.data, fill, sizeof bytes.data);
    bytes.data[0] = first;
    return Guid(bytes);
}

TEST(Guid, DefaultIsNilAndPrintsZeros) {
    EXPECT_EQ(Guid().toString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid());
}

TEST(Guid, CreatedIdentifiersAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string text = Guid::create().toString();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[8], '-');
        EXPECT_EQ(text[13], '-');
        EXPECT_EQ(text[18], '-');
        EXPECT_EQ(text[23], '-');
        // The first digit of the third group carries the version, and the first digit of the
        // fourth carries the variant, whose top bits 10 leave only 8, 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(Guid, OrdersByUnsignedBytesFromTheFirst) {
    // The first bytes decide: 0x80 is 128 against 127, while signed bytes would make it -128 and
    // reverse the result.
    const Guid high = withBytes(0x80, 0x00);
    const Guid low = withBytes(0x7F, 0xFF);
    EXPECT_EQ(high.compareTo(low), 1);
    EXPECT_EQ(low.compareTo(high), -1);
    EXPECT_TRUE(low < high);
    EXPECT_TRUE(high >= low);
    EXPECT_FALSE(high <= low);
    EXPECT_EQ(high.compareTo(withBytes(0x80, 0x00)), 0);
}

TEST(Guid, TextPlacesHyphensAfterBytes3579) {
    Guid::Impl bytes;
    // Multiplying by 17 repeats the hex digit, so byte 10 becomes 170, or aa, and a misplaced byte
    // shows.
    for (unsigned char i = 0; i < 16; ++i) bytes.data[i] = static_cast<unsigned char>(i * 17);
    EXPECT_EQ(Guid(bytes).toString(), "00112233-4455-6677-8899-aabbccddeeff");
}

TEST(Guid, CopyKeepsTheBytes) {
    const Guid original = Guid::create();
    Guid copy;
    copy = original;
    copy = copy;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(Guid(original.impl()), original);
}

}  // namespace
