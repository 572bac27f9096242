/*
 * Checks the default behaviour of a store adaptor and the binary layout of its interface. The
 * behaviour tests call the defaults through small stub stores and compare empty answers, released
 * adaptors and identifier texts, where a reference may pass the question on to the store that
 * issued it. A flag set from a stub's destructor shows when an adaptor is really gone. The last
 * test reads slot numbers out of member function pointers, so it fails when a virtual operation is
 * added, removed or moved, even if everything still compiles.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "data_store/StoreTestSupport.h"
#include "vela/data_store/DataStoreAdaptor.h"

using store_test::CountingStore;
using store_test::FakeObject;
using store_test::FakeReference;

namespace {

// Builds the expected text with the same stream operator at run time, because the format of a
// written pointer depends on the standard library and the address changes from run to run.
std::string addressText(const void* address) {
    std::ostringstream text;
    text << address;
    return text.str();
}

TEST(DataStoreAdaptorDefaults, AnswerNothingFoundAndNoCapabilities) {
    CountingStore store("Defaults");
    FakeObject object(&store);
    FakeReference reference(&store);
    EXPECT_EQ(store.createScanSequence(1, "a.B"), nullptr);
    EXPECT_EQ(store.objectFor(kaId(1, 2, 3, 4), true), nullptr);
    EXPECT_EQ(store.referenceFor(kaId(1, 2, 3, 4)), nullptr);
    EXPECT_EQ(store.rootObject(&object), nullptr);
    // oidFor is overloaded for objects and references, so each default is asked separately.
    EXPECT_TRUE(store.oidFor(&object).isNull());
    EXPECT_TRUE(store.oidFor(&reference).isNull());
    EXPECT_EQ(store.oidFor(&reference).toString(), "#0-0-0-0");
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_FALSE(store.isTransient());
    EXPECT_FALSE(store.supportsProperties());
}

// An adaptor that records its destruction.
class Watched : public FakeObject {
public:
    Watched(const vela::data_store::DataStoreAdaptor* store, bool* destroyed) : FakeObject(store), destroyed_(destroyed) {}
    // Writes through a pointer to the test's own flag, so the flag must outlive the adaptor.
    ~Watched() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

TEST(DataStoreAdaptorDefaults, ReleaseDeletesTheAdaptorAndIgnoresNull) {
    CountingStore store("Defaults");
    bool destroyed = false;
    // release takes over the raw pointer; deleting it here as well would destroy it twice.
    store.release(new Watched(&store, &destroyed));
    EXPECT_TRUE(destroyed);
    store.release(nullptr);
}

TEST(DataStoreAdaptorDefaults, LastHandleGivesTheAdaptorBackToItsStore) {
    CountingStore store("Defaults");
    bool destroyed = false;
    {
        // The store is declared outside this block so that it outlives both handles, since the
        // last one hands the adaptor back to it.
        vela::data::Object handle(new Watched(&store, &destroyed));
        vela::data::Object copy = handle;
        EXPECT_EQ(copy.adaptor()->dataStoreAdaptor(), &store);
    }
    EXPECT_TRUE(destroyed);
}

TEST(DataStoreAdaptorDefaults, IdentifierOfAnObjectIsItsAddress) {
    CountingStore store("Defaults");
    FakeObject object(&store);
    std::ostringstream out;
    store.identifierToString(&object, out);
    EXPECT_EQ(out.str(), addressText(&object));
}

// A store whose reference identifiers have a text of their own.
class IssuingStore : public CountingStore {
public:
    IssuingStore() : CountingStore("Issuer") {}
    using CountingStore::identifierToString;
    // The using declaration keeps the Object overload visible, which this override would otherwise
    // hide by name. The text does not depend on the reference, so seeing it proves that this store
    // was asked.
    void identifierToString(const vela::data_adaptor::Reference*, std::ostream& out) const override {
        out << "issued";
    }
};

TEST(DataStoreAdaptorDefaults, IdentifierOfAReferenceAsksTheStoreThatIssuedIt) {
    CountingStore store("Defaults");
    IssuingStore issuer;
    FakeReference reference(&store);

    std::ostringstream own;
    store.identifierToString(&reference, own);
    EXPECT_EQ(own.str(), addressText(&reference));

    // The call still goes to the first store; only the reference's originating store has changed,
    // and that alone must switch the text from the address to "issued".
    reference.setOriginatingDataStoreAdaptor(&issuer);
    std::ostringstream issued;
    store.identifierToString(&reference, issued);
    EXPECT_EQ(issued.str(), "issued");
}

// Here the reference's originating store is the very store that ends up answering, so a default
// that forwarded without noticing this would recurse until the stack ran out.
TEST(DataStoreAdaptorDefaults, IssuerThatKeepsTheDefaultWritesTheAddressInsteadOfAskingItselfForever) {
    CountingStore store("Defaults");
    CountingStore issuer("Issuer");
    FakeReference reference(&store);
    reference.setOriginatingDataStoreAdaptor(&issuer);
    std::ostringstream out;
    store.identifierToString(&reference, out);
    EXPECT_EQ(out.str(), addressText(&reference));
}

// The place of a virtual operation in its class's table of virtual
// functions, read from a pointer to it as the Itanium C++ ABI of g++ and
// clang represents one: the operation's byte offset in the table, plus 1.
template <typename Member>
std::ptrdiff_t slotOf(Member member) {
    // The pointer is two words: the table position, and an adjustment of the object pointer that
    // is not used here. Another layout stops the build instead of giving wrong slots.
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t), "a pointer to a member function of this ABI");
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    // With 8-byte pointers, the third operation lies at byte 16 and is stored as 17, so (17 - 1) /
    // 8 gives slot 2.
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// A store with one virtual operation of its own, which its table places
// after every slot of the interface.
class ExtendedStore : public CountingStore {
public:
    ExtendedStore() : CountingStore("Extended") {}
    virtual int extension() const { return 0; }
};

TEST(DataStoreAdaptorInterface, VirtualOperationsStandInTheOrderOfTheInterfaceWithTheDestructorLast) {
    using Store = vela::data_store::DataStoreAdaptor;
    using vela::data_adaptor::Object;
    using vela::data_adaptor::Reference;
    // The order of this list is the expected order of the table. Overloaded operations need the
    // casts to say which overload is meant. The 22 entries must fill slots 0 to 21, which leaves
    // 22 and 23 to the destructor and 24 to the extension.
    const std::ptrdiff_t slots[] = {
        slotOf(&Store::name),
        slotOf(&Store::createObject),
        slotOf(&Store::createReference),
        slotOf(&Store::createScanSequence),
        slotOf(static_cast<Object* (Store::*)(const kaId&, bool) const>(&Store::objectFor)),
        slotOf(static_cast<Object* (Store::*)(const Reference*, bool) const>(&Store::objectFor)),
        slotOf(&Store::isNull),
        slotOf(&Store::isValid),
        slotOf(static_cast<kaId (Store::*)(const Reference*) const>(&Store::oidFor)),
        slotOf(static_cast<kaId (Store::*)(const Object*) const>(&Store::oidFor)),
        slotOf(&Store::referenceFor),
        slotOf(&Store::rootObject),
        slotOf(&Store::release),
        slotOf(&Store::isReadOnly),
        slotOf(&Store::isTransient),
        slotOf(&Store::supportsProperties),
        slotOf(static_cast<void (Store::*)(const Object*, std::ostream&) const>(&Store::identifierToString)),
        slotOf(static_cast<void (Store::*)(const Reference*, std::ostream&) const>(&Store::identifierToString)),
        slotOf(&Store::supportsChangeGroups),
        slotOf(&Store::beginChangeGroup),
        slotOf(&Store::commitChangeGroup),
        slotOf(&Store::rollbackChangeGroup),
    };
    for (std::ptrdiff_t position = 0; position < static_cast<std::ptrdiff_t>(std::size(slots)); ++position)
        EXPECT_EQ(slots[position], position) << "operation " << position;
    // The destructor takes the two slots after them (this ABI gives it two).
    EXPECT_EQ(slotOf(&ExtendedStore::extension), static_cast<std::ptrdiff_t>(std::size(slots)) + 2);
}

}  // namespace
