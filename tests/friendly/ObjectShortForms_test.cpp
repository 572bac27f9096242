// Object::at, get and set: the attribute named, an unknown name reported
// instead of an empty Variable, and objects given to reference attributes.
#include <gtest/gtest.h>

#include <string>

#include "tests/friendly/FriendlyTestSupport.h"
#include "vela/kaData125.h"

using namespace vela::data;
using friendly_test::raised;

namespace {

// Each test gets two freshly activated classes: `book`, with a number, a price, a list and a
// reference to its own class, and `other`, whose objects do not fit that reference. The tests
// create transient objects of them, write and read through the short forms, and compare the
// results with operator[] or with the text that raised() returns. After a refused write they read
// the attribute again to see that the old value stayed.
class ObjectShortForms : public ::testing::Test {
protected:
    void SetUp() override {
        bookName = friendly_test::uniqueName("Book");
        // The name is kept in a member because it is needed twice: as the name of the class and as
        // the target of "sequel", which refers to the class still being built. It must be set
        // before this statement.
        book = activateClass(ClassBuilder(bookName.c_str())
                                 .addAttribute("year", specificationOf<short>())
                                 .addAttribute("price", specificationOf<double>())
                                 .addAttribute("tags", listOf(specificationOf<int>()))
                                 .addAttribute("sequel", referenceTo(bookName.c_str()))
                                 .build());
        other = activateClass(ClassBuilder(friendly_test::uniqueName("Other").c_str())
                                  .addAttribute("n", specificationOf<int>())
                                  .build());
    }

    std::string bookName;
    Class book;
    Class other;
};

TEST_F(ObjectShortForms, SetAndGetNativeValuesByName) {
    Object first = createTransientObject(book);
    first.set("year", 2001);
    // 12.5 is exact in both float and double, so the read below can compare with plain equality.
    first.set("price", 12.5f);
    EXPECT_EQ(first.get<int>("year"), 2001);
    EXPECT_EQ(first.get<short>("year"), 2001);
    EXPECT_EQ(first.get<double>("price"), 12.5);
    // The same value the long form reads.
    EXPECT_EQ(details::ValueAccess::get<int>(first["year"]), 2001);
    // A Variable is assigned, converting into the attribute's type.
    first.set("year", valueOf(1999LL));
    EXPECT_EQ(first.get<int>("year"), 1999);
}

// The trap the short forms close: operator[] answers an empty Variable for a
// misspelled name, writing to which succeeds and stores nothing.
TEST_F(ObjectShortForms, AnUnknownNameReportsNoSuchAttribute) {
    Object first = createTransientObject(book);
    first.set("year", 2001);
    const std::string expected = "DATA 16: An attribute with name \"yaer\" does not exist.";
    EXPECT_EQ(raised([&] { first.set("yaer", 1999); }), expected);
    EXPECT_EQ(raised([&] { first.get<int>("yaer"); }), expected);
    EXPECT_EQ(raised([&] { first.at("yaer"); }), expected);
    // The misspelled set did not reach the real attribute: 2001 is still there, not 1999.
    EXPECT_EQ(first.get<int>("year"), 2001);
    // What is left by design: the long form still answers an empty Variable.
    EXPECT_TRUE(first["yaer"].isNull());
    // raised() gives only text, so the exception is caught here to test is() against the error
    // constant.
    try {
        first.set("yaer", 1);
        FAIL() << "no error";
    } catch (const vela::error::Exception& e) {
        EXPECT_TRUE(e.is(DataError::NoSuchAttribute));
    }
}

TEST_F(ObjectShortForms, ConversionErrorsPassOnAndStoreNothing) {
    Object first = createTransientObject(book);
    first.set("year", 2001);
    // The attribute is a short: 70000 is an int that exceeds 32767, so it is reported as a range
    // error of SUPPORT, not as a type error of DATA.
    EXPECT_EQ(raised([&] { first.set("year", 70000); }),
              "SUPPORT 1: Value 70000 of value is out of the range -32768 to 32767.");
    // A fraction is refused, not cut to 2. The first eight characters hold the component, the
    // number and the colon.
    EXPECT_EQ(raised([&] { first.set("year", 2.5); }).substr(0, 8), "DATA 27:");
    EXPECT_EQ(first.get<int>("year"), 2001);
    EXPECT_EQ(raised([] { Object().set("year", 1); }), "DATA 29: NULL Object component.");
}

TEST_F(ObjectShortForms, AnObjectSetIntoAReferenceAttributeIsDesignated) {
    Object first = createTransientObject(book);
    Object second = createTransientObject(book);
    second.set("year", 2003);
    first.set("sequel", second);
    const Reference sequel = first.get<Reference>("sequel");
    EXPECT_FALSE(sequel.isNull());
    EXPECT_EQ(sequel.referencedObject().compare(second), 0);
    EXPECT_EQ(sequel.referencedObject().get<int>("year"), 2003);
    // The class is checked: the reference is to books.
    Object stranger = createTransientObject(other);
    // Kept in a variable so that a failing check can print the whole message.
    const std::string refused = raised([&] { first.set("sequel", stranger); });
    EXPECT_EQ(refused.substr(0, 8), "DATA 55:") << refused;
    // The refused set left the earlier reference to `second` in place.
    EXPECT_EQ(first.get<Reference>("sequel").referencedObject().compare(second), 0);
    // A reference is copied into the attribute.
    Object third = createTransientObject(book);
    third.set("sequel", first.get<Reference>("sequel"));
    EXPECT_EQ(third.get<Reference>("sequel").referencedObject().compare(second), 0);
}

TEST_F(ObjectShortForms, CollectionAttributesComeBackAsHandles) {
    Object first = createTransientObject(book);
    // Nothing is set back into `first` after the appends: the handle works on the attribute's own
    // list, so a second get sees both elements.
    List tags = first.get<List>("tags");
    tags.append(3);
    tags.append(5);
    EXPECT_EQ(first.get<List>("tags").size(), 2u);
    EXPECT_EQ(first.get<List>("tags").get<int>(1), 5);
}

TEST(ExceptionIs, TellsASupportRangeErrorFromALibraryErrorOfTheSameNumber) {
    // The rest of the test proves something only while both errors share a number, here 1. Then
    // the component alone tells them apart.
    ASSERT_EQ(DataError::ElementSpecNotAccessLevel.number(), vela::error::SupportErrorNumber::OutOfRange);
    Variable small(specificationOf<short>());
    try {
        set(small, 70000);
        FAIL() << "no error";
    } catch (const vela::error::Exception& e) {
        EXPECT_EQ(e.error()->number(), 1);
        EXPECT_TRUE(e.is(vela::error::SupportErrorNumber::OutOfRange));
        EXPECT_FALSE(e.is(DataError::ElementSpecNotAccessLevel));
    }
    // A specification built at the Compare level, which listOf refuses as an element.
    const auto compareLevel = DataSpecificationBuilder<4>()
                                  .setEncoding(IntegerEncoding::Signed)
                                  .setStorage(IntegerStorage::Bits32)
                                  .build(DataSpecificationLevel::Compare);
    try {
        listOf(compareLevel);
        FAIL() << "no error";
    } catch (const vela::error::Exception& e) {
        EXPECT_EQ(e.error()->number(), 1);
        EXPECT_TRUE(e.is(DataError::ElementSpecNotAccessLevel));
        EXPECT_FALSE(e.is(vela::error::SupportErrorNumber::OutOfRange));
        // The same component with another number does not match either: both must agree.
        EXPECT_FALSE(e.is(DataError::NoSuchAttribute));
    }
    // An exception without error object is none of them.
    const vela::error::Exception bare(nullptr);
    EXPECT_FALSE(bare.is(DataError::ElementSpecNotAccessLevel));
    EXPECT_FALSE(bare.is(vela::error::SupportErrorNumber::OutOfRange));
}

TEST(ActivateClass, ReportsANameThatIsTaken) {
    const std::string name = friendly_test::uniqueName("Taken");
    const Class first = activateClass(ClassBuilder(name.c_str()).addAttribute("n", specificationOf<int>()).build());
    EXPECT_EQ(first.status(), ClassStatus::Activated);
    EXPECT_EQ(lookupClass(name.c_str()).classNumber(), first.classNumber());
    // The second class has no attributes, so the name alone causes the clash.
    EXPECT_EQ(raised([&] { activateClass(ClassBuilder(name.c_str()).build()); }),
              "DATA 13: A class with name \"" + name + "\" already exists.");
    // The name is taken here too, but the error reported is that the class is already activated.
    EXPECT_EQ(raised([&] { activateClass(first); }), "DATA 38: Cannot represent an activated class.");
}

}  // namespace
