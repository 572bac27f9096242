/*
 * Follows a counted object through plain and intrusive-pointer references and records when it is
 * disposed.
 */
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "vela/platform/ReferenceCounted.h"

namespace {

struct Tracked : vela::util::ReferenceCounted {
    explicit Tracked(int* disposals, bool immortal = false) : ReferenceCounted(immortal), disposals(disposals) {}
    // The tally lives in the test, behind a pointer, so it can still be read once the object is
    // gone.
    void finalRelease() override { ++*disposals; ReferenceCounted::finalRelease(); }
    const char* typeName() const override { return "Tracked"; }
    int* disposals;
};

TEST(ReferenceCounted, DisposesWhenTheLastReferenceGoes) {
    int disposals = 0;
    {
        boost::intrusive_ptr<Tracked> first(new Tracked(&disposals));
        boost::intrusive_ptr<Tracked> second = first;
        EXPECT_EQ(first->referenceCount(), 2);
        first.reset();
        EXPECT_EQ(disposals, 0);
    }
    EXPECT_EQ(disposals, 1);
}

TEST(ReferenceCounted, KeepAliveReleaseHandsTheObjectBack) {
    int disposals = 0;
    Tracked* object = new Tracked(&disposals);
    object->addRef();
    // With true, dropping to zero returns the count without disposing, so the object can be
    // referenced again.
    EXPECT_EQ(object->removeRef(true), 0);
    EXPECT_EQ(disposals, 0);
    object->addRef();
    object->removeRef(false);
    EXPECT_EQ(disposals, 1);
}

TEST(ReferenceCounted, ImmortalObjectsAreNeverDisposed) {
    int disposals = 0;
    // This object is on the stack, so releasing the last pointer must not dispose of it.
    Tracked object(&disposals, true);
    { boost::intrusive_ptr<Tracked> held(&object); }
    EXPECT_EQ(disposals, 0);
    EXPECT_STREQ(object.className(), "Tracked");
}

}  // namespace
