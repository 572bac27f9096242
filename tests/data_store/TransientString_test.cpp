// The transient store's strings: which string the factory makes for each
// encoding and storage, the capacity, version and overflow rules of each
// storage, and String attributes of transient objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/accessors/List.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientString.h"

using namespace object_test;
using namespace vela::data;
using vela::data_store::transient::TransientDataStore;
using vela::data_store::transient::TransientString;

namespace {

// Builds the specification a string is made from. A fixedLength of 0 means that no length is set,
// which suits Variable storage; the tests pass a length for Fixed and Optimized. The result is at
// Access level, so a test that needs an incomplete specification has to build its own.
Specification stringSpec(StringEncoding::type encoding, StringStorage::type storage, unsigned short fixedLength = 0) {
    DataSpecificationBuilder<16> builder;
    builder.setEncoding(encoding).setStorage(storage);
    if (fixedLength != 0) builder.setFixedLength(fixedLength);
    return builder.build(DataSpecificationLevel::Access);
}

// Asks the store's factory directly, so that the tests see the raw result, including the null for
// a specification that makes no string. The adaptor comes back with no reference for the caller to
// give up: hand it to a handle or delete it.
vela::data_adaptor::Adaptor* made(const Specification& spec) {
    return TransientDataStore::instance().createAdaptor(spec.get());
}

// Takes over the adaptor and deletes it, so the caller must not use it again. The cast has to come
// before the delete. A null adaptor gives false, and deleting null does nothing.
template <class Kind>
bool is(vela::data_adaptor::Adaptor* adaptor) {
    const bool right = dynamic_cast<Kind*>(adaptor) != nullptr;
    delete adaptor;
    return right;
}

TEST(TransientString, TheFactoryMakesTheStringOfEachEncodingAndStorage) {
    using vela::data_adaptor::ByteString;
    using vela::data_adaptor::Utf16String;
    using vela::data_adaptor::Utf32String;
    using vela::data_adaptor::Utf8String;
    // In these twelve lines the first number follows the storage (1 for Fixed, 2 for Variable, 4
    // for Optimized) and the last two follow the encoding (1, 0 for Byte and Utf8, 0, 1 for Utf16,
    // 0, 0 for Utf32). The extra parentheses keep the macro from splitting its argument at the
    // commas of the template arguments.
    EXPECT_TRUE((is<TransientString<ByteString, 1, 1, 0>>(made(stringSpec(StringEncoding::Byte, StringStorage::Fixed, 4)))));
    EXPECT_TRUE((is<TransientString<ByteString, 2, 1, 0>>(made(stringSpec(StringEncoding::Byte, StringStorage::Variable)))));
    EXPECT_TRUE((is<TransientString<ByteString, 4, 1, 0>>(made(stringSpec(StringEncoding::Byte, StringStorage::Optimized, 4)))));
    EXPECT_TRUE((is<TransientString<Utf8String, 1, 1, 0>>(made(stringSpec(StringEncoding::Utf8, StringStorage::Fixed, 4)))));
    EXPECT_TRUE((is<TransientString<Utf8String, 2, 1, 0>>(made(stringSpec(StringEncoding::Utf8, StringStorage::Variable)))));
    EXPECT_TRUE((is<TransientString<Utf8String, 4, 1, 0>>(made(stringSpec(StringEncoding::Utf8, StringStorage::Optimized, 4)))));
    EXPECT_TRUE((is<TransientString<Utf16String, 1, 0, 1>>(made(stringSpec(StringEncoding::Utf16, StringStorage::Fixed, 4)))));
    EXPECT_TRUE((is<TransientString<Utf16String, 2, 0, 1>>(made(stringSpec(StringEncoding::Utf16, StringStorage::Variable)))));
    EXPECT_TRUE((is<TransientString<Utf16String, 4, 0, 1>>(made(stringSpec(StringEncoding::Utf16, StringStorage::Optimized, 4)))));
    EXPECT_TRUE((is<TransientString<Utf32String, 1, 0, 0>>(made(stringSpec(StringEncoding::Utf32, StringStorage::Fixed, 4)))));
    EXPECT_TRUE((is<TransientString<Utf32String, 2, 0, 0>>(made(stringSpec(StringEncoding::Utf32, StringStorage::Variable)))));
    EXPECT_TRUE((is<TransientString<Utf32String, 4, 0, 0>>(made(stringSpec(StringEncoding::Utf32, StringStorage::Optimized, 4)))));

    // Without a storage, or without an encoding (which only a specification
    // below Access level lacks), there is no string.
    const auto compareLevel = [](StringEncoding::type encoding, StringStorage::type storage) {
        // Building at Compare level is what makes these incomplete specifications possible, so
        // this does not go through stringSpec(), which builds at Access level.
        return DataSpecificationBuilder<16>().setEncoding(encoding).setStorage(storage).build(
            DataSpecificationLevel::Compare);
    };
    for (StringEncoding::type encoding :
         {StringEncoding::Byte, StringEncoding::Utf8, StringEncoding::Utf16, StringEncoding::Utf32})
        EXPECT_EQ(made(compareLevel(encoding, StringStorage::Unspecified)), nullptr);
    // The reverse case: the storage is given and the encoding is missing. The factory answers with
    // null in both cases and raises nothing, so its callers have to check the result.
    EXPECT_EQ(made(compareLevel(StringEncoding::Unspecified, StringStorage::Variable)), nullptr);

    // A new string holds its specification and belongs to the transient store.
    const Specification spec = stringSpec(StringEncoding::Utf16, StringStorage::Optimized, 4);
    const vela::data::Utf16String fresh(dynamic_cast<Utf16String*>(made(spec)));
    EXPECT_EQ(fresh.specification(), spec.get());
    EXPECT_EQ(fresh.adaptor()->dataStoreAdaptor(), &TransientDataStore::instance());
    EXPECT_STREQ(fresh.adaptor()->typeName(), "vela::data_adaptor::Utf16String");
}

TEST(TransientString, TheNamesOfTheKinds) {
    // typeName() gives the name of the interface and says nothing about storage or store, so
    // strings of one encoding share it however they keep their units.
    EXPECT_STREQ(createByteString().adaptor()->typeName(), "vela::data_adaptor::ByteString");
    EXPECT_STREQ(createUtf8String().adaptor()->typeName(), "vela::data_adaptor::Utf8String");
    EXPECT_STREQ(createUtf16String().adaptor()->typeName(), "vela::data_adaptor::Utf16String");
    EXPECT_STREQ(createUtf32String().adaptor()->typeName(), "vela::data_adaptor::Utf32String");
}

TEST(TransientString, AVariableStringGrowsToExactlyWhatItHolds) {
    vela::data::Utf8String text = createUtf8String();
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(text.capacity(), 0u);
    EXPECT_EQ(text.fixedCapacity(), 0u);
    text.append("ab");
    EXPECT_STREQ(text.get(), "ab");
    // The capacity follows the length exactly, 2 and then 3, with no room to spare. Many small
    // appends therefore replace the buffer again and again, unless reserve() is called first.
    EXPECT_EQ(text.capacity(), 2u);
    text.append("c");
    EXPECT_STREQ(text.get(), "abc");
    EXPECT_EQ(text.capacity(), 3u);
    text.reserve(10);
    EXPECT_EQ(text.capacity(), 10u);
    EXPECT_STREQ(text.get(), "abc");
    text.set("de");  // fits: the buffer is kept
    EXPECT_EQ(text.capacity(), 10u);
    text.set(static_cast<const char*>(nullptr));
    EXPECT_TRUE(text.isNull());
    // Setting null gives up the buffer of 10 as well, while setting a shorter text kept it. The
    // following reserve(0) shows that null and empty are separate states even when both have a
    // capacity of 0.
    EXPECT_EQ(text.capacity(), 0u);
    text.reserve(0);  // a reserve makes a null string empty
    EXPECT_FALSE(text.isNull());
    EXPECT_TRUE(text.empty());
}

TEST(TransientString, AFixedStringHoldsOneUnitLessThanItsStorage) {
    const Specification spec = stringSpec(StringEncoding::Utf8, StringStorage::Fixed, 3);
    vela::data::Utf8String text(dynamic_cast<vela::data_adaptor::Utf8String*>(made(spec)));
    EXPECT_FALSE(text.isNull());
    EXPECT_TRUE(text.empty());
    // The length of 3 in the specification counts the units a caller can store: "abc" fits, so the
    // terminator is not part of it.
    EXPECT_EQ(text.capacity(), 3u);
    EXPECT_EQ(text.fixedCapacity(), 3u);
    text.set("abc");
    EXPECT_STREQ(text.get(), "abc");
    // Text that is too long is refused as a whole and not cut to fit, and the string keeps what it
    // had. The append further down obeys the same limit on the total: 3 units and 1 more make 4.
    EXPECT_EQ(raised([&] { text.set("abcd"); }), "26: String length exceeds maximum capacity of 3.");
    EXPECT_STREQ(text.get(), "abc");
    text.set("a");
    text.append("bc");
    EXPECT_EQ(raised([&] { text.append("d"); }), "26: String length exceeds maximum capacity of 3.");
    // Reserving up to the fixed length is accepted although it has nothing to do. One unit more is
    // an error, because this storage cannot grow.
    text.reserve(3);
    EXPECT_EQ(raised([&] { text.reserve(4); }), "26: String length exceeds maximum capacity of 3.");
    EXPECT_STREQ(text.get(), "abc");
    text.set(static_cast<const char*>(nullptr));  // empty, never null
    EXPECT_FALSE(text.isNull());
    EXPECT_TRUE(text.empty());
}

TEST(TransientString, TheVersionCountsEveryChangeASequenceMustSee) {
    vela::data::Utf16String text = createUtf16String();
    vela::data_adaptor::Utf16String& adaptor = *text.adaptor();
    int token = -1;
    // A new string reports no change even to a token of -1, unlike an object, for which -1 counts
    // as out of date.
    EXPECT_FALSE(adaptor.openForSequencing(token));  // a new string: nothing to see
    // Runs one change and then asks whether the string differs from what the token last saw. The
    // call also brings the token up to date, so each line below measures its own change, and their
    // order matters.
    const auto changes = [&](const std::function<void()>& change) {
        change();
        return adaptor.openForSequencing(token);
    };
    EXPECT_TRUE(changes([&] { text.set(u"ab"); }));
    // An empty change reports nothing, which shows that the line before left the token up to date.
    EXPECT_FALSE(changes([] {}));
    EXPECT_TRUE(changes([&] { text.append(u"c"); }));
    EXPECT_FALSE(changes([&] { text.append(static_cast<const char16_t*>(nullptr)); }));
    EXPECT_TRUE(changes([&] { text.set("x"); }));
    EXPECT_TRUE(changes([&] { text.reserve(100); }));  // replaces the buffer
    // 50 is below the 100 reserved just before, so the buffer stays where it is and a running
    // sequence has nothing to notice.
    EXPECT_FALSE(changes([&] { text.reserve(50); }));  // does not
    EXPECT_TRUE(changes([&] { text.clear(); }));
    EXPECT_TRUE(changes([&] { text.set(static_cast<const char16_t*>(nullptr)); }));
    // The string is null already and the version still moves on. A reported change thus means that
    // something may be different, not that the contents are.
    EXPECT_TRUE(changes([&] { text.set(static_cast<const char16_t*>(nullptr)); }));
}

TEST(TransientString, ACapacityBeyondSixteenBitsIsKeptModuloAndLosesNothing) {
    const std::string long70000(70000, 'x');
    vela::data::Utf8String text = createUtf8String();
    text.set(long70000.c_str());
    // The kept capacity is 70000 - 65536 = 4464, while the size is still the real 70000. Code must
    // not take capacity() for an upper limit on size().
    EXPECT_EQ(text.capacity(), 70000u % 65536u);
    EXPECT_EQ(text.size(), 70000u);
    // A reserve between the kept and the real capacity keeps every unit.
    text.reserve(5000);
    EXPECT_EQ(text.size(), 70000u);
    // The reserve of 5000 was the risky step: it is more than the kept 4464 and less than the
    // 70000 units in use, so a buffer made to that size would cut the text. The append then goes
    // on from the full length, and the last check compares every unit, not just the count.
    text.append("yz");
    EXPECT_EQ(text.size(), 70002u);
    EXPECT_EQ(std::string(text.get()), long70000 + "yz");
}

TEST(TransientString, AStringTakesItsOwnContents) {
    vela::data::Utf32String text = createUtf32String();
    text.set(U"abc");
    // The source is the string's own buffer, which the append may have to replace to make room for
    // six units. The old units must stay readable until they have been copied.
    text.append(text.get());
    EXPECT_EQ(std::u32string(text.get()), U"abcabc");
    // Here the source starts inside the buffer: two units into "abcabc" leaves "cabc". Source and
    // target overlap, so a plain forward copy that assumes separate buffers is not enough.
    text.set(text.get() + 2);
    EXPECT_EQ(std::u32string(text.get()), U"cabc");
    text.setEqualTo(text);
    EXPECT_EQ(std::u32string(text.get()), U"cabc");
}

TEST(TransientString, AHugeReserveIsARangeError) {
    vela::data::ByteString text = createByteString();
    text.set("kept");
    // The test asks that the request fails with some error and that the text survives; it does not
    // fix which error it is.
    EXPECT_NE(raised([&] { text.reserve(1ULL << 40); }), "no error");
    EXPECT_STREQ(text.get(), "kept");
}

TEST(TransientString, AssignmentConvertsBetweenTheKinds) {
    vela::data::Utf16String accented = createUtf16String();
    accented.set(u"\u00e9");
    vela::data::Utf8String utf8 = createUtf8String();
    utf8.setEqualTo(accented);
    // The one UTF-16 unit U+00E9 becomes the two bytes C3 A9, so the length changes with the
    // encoding.
    EXPECT_STREQ(utf8.get(), "\xC3\xA9");
    vela::data::ByteString bytes = createByteString();
    bytes.set("kept");
    // The accented letter gives no byte string to assign from, so the call raises an error. The
    // target keeps its old text, which means the conversion is finished before the target is
    // touched.
    EXPECT_EQ(raised([&] { bytes.setEqualTo(accented); }), "29: NULL ByteString component.");
    EXPECT_STREQ(bytes.get(), "kept");
    vela::data::Utf32String utf32 = createUtf32String();
    utf32.setEqualTo(utf8);
    EXPECT_EQ(std::u32string(utf32.get()), U"\u00e9");
    // A null string assigns as null.
    utf32.setEqualTo(createUtf32String());
    EXPECT_TRUE(utf32.isNull());

    // Only Strings assign to strings.
    const Specification numbers = list(int32());
    List notAString = createList(numbers);
    // The call goes through the adaptors, where a list can be passed as the source. The failed
    // assignment must leave the earlier text in place, as the next line checks.
    EXPECT_EQ(raised([&] { utf8.adaptor()->setEqualTo(*notAString.adaptor()); }).substr(0, 4), "27: ");
    EXPECT_STREQ(utf8.get(), "\xC3\xA9");
}

TEST(TransientString, ObjectsOfAClassWithStringAttributesStartWithEmptyStrings) {
    const Specification utf16Fixed = stringSpec(StringEncoding::Utf16, StringStorage::Fixed, 8);
    const Class named = activateClass(uniqueName("Named"), {{"name", SpecificationForBase<vela::data::Utf8String>::get()},
                                                           {"code", utf16Fixed},
                                                           {"age", int32()}});
    Object object = createTransientObject(named);
    vela::data::Utf8String name = Access::get<vela::data::Utf8String>(object.attributeValue("name"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name.empty());
    // A string attribute starts empty and not null, in contrast to createUtf8String(), whose
    // result is null until it is set.
    EXPECT_FALSE(name.isNull());
    EXPECT_EQ(name.specification(), SpecificationForBase<vela::data::Utf8String>::get());
    vela::data::Utf16String code = Access::get<vela::data::Utf16String>(object.attributeValue("code"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code.fixedCapacity(), 8u);

    // Written through one handle, read through a fresh one.
    name.set("Ada");
    EXPECT_STREQ(Access::get<vela::data::Utf8String>(object.attributeValue("name")).get(), "Ada");
    Variable value = object.attributeValue("name");
    // The reset works on the string in place. The handle taken earlier sees it become empty, so
    // the attribute was not given a new string, and the default is again empty, not null.
    value.setToDefault();
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(name.isNull());
}

}  // namespace

namespace {

TEST(TransientString, TheStringComponentOfEachEncodingIsANewEmptyTransientString) {
    // The type name takes no part in the comparison. It is printed when the check of the encoding
    // fails, to show which case it was.
    struct Case {
        StringEncoding::type encoding;
        const char* typeName;
    };
    const Case cases[] = {
        {StringEncoding::Byte, "vela::data_adaptor::ByteString"},
        {StringEncoding::Utf8, "vela::data_adaptor::Utf8String"},
        {StringEncoding::Utf16, "vela::data_adaptor::Utf16String"},
        {StringEncoding::Utf32, "vela::data_adaptor::Utf32String"},
    };
    for (const Case& c : cases) {
        vela::data_adaptor::Adaptor* adaptor = vela::data::details::chooseStringComponent(c.encoding);
        ASSERT_NE(adaptor, nullptr);
        // The caller owns the first reference: a handle adds its own, and
        // dropping the caller's leaves the string to the handle.
        const vela::data::String string(dynamic_cast<vela::data_adaptor::String*>(adaptor));
        // The handle above must exist before this call. With the order reversed, the caller's
        // reference would be the last one and the string would be gone before the handle could
        // take it.
        adaptor->removeRef();
        EXPECT_EQ(string.specification()->encoding(), c.encoding) << c.typeName;
        // A string made this way is null, not merely of length zero, as with the create functions
        // and unlike a string attribute of a new object.
        EXPECT_TRUE(string.isNull());
        EXPECT_EQ(string.adaptor()->dataStoreAdaptor(), &TransientDataStore::instance());
    }
    // Without an encoding there is no string to choose, and the answer is null instead of an
    // error.
    EXPECT_EQ(vela::data::details::chooseStringComponent(StringEncoding::Unspecified), nullptr);
}

}  // namespace
