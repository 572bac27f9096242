// Transient objects found only through their identifiers while another
// thread makes and drops them: a lookup must never hand out an object whose
// last reference is going (run under the sanitizers, a revived object shows
// as a use after free).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientReference.h"

using namespace object_test;
using vela::data::Class;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Variable;
using vela::data_store::transient::TransientDataStore;
using vela::data_store::transient::TransientReference;
using Access = vela::data::details::ValueAccess;

namespace {

const TransientDataStore& store() { return TransientDataStore::instance(); }

// A transient reference holding the bare identifier `number`, as one copied
// from an identifier is: it carries no life number, so it resolves to
// whatever lives at that address.
Reference referenceTo(unsigned long long number) {
    Reference reference(new TransientReference(vela::data::SpecificationForLogicalType<4096>::get(), &store()));
    reference.adaptor()->set(0, freeValue<unsigned long long>(number));
    return reference;
}

TEST(LiveTransientObjectsThreads, IdentifiersOfObjectsDroppedOnAnotherThreadResolveToLiveObjectsOrNothing) {
    const Class shared = activateClass(uniqueName("Churn"), {{"n", int32()}});
    // The identifier of the object made last, written by the maker and
    // resolved by the others while the maker drops that very object.
    std::atomic<unsigned long long> latest{0};
    std::atomic<bool> done{false};
    std::atomic<int> running{0};
    constexpr int Resolvers = 3;

    std::thread maker([&] {
        while (running.load() < Resolvers) std::this_thread::yield();
        for (int i = 0; i < 50000; ++i) {
            Object object = vela::data::createTransientObject(shared);
            {
                Variable n = object.attributeValue("n");
                Access::set<int>(n, 7);
            }
            latest.store(reinterpret_cast<unsigned long long>(object.adaptor()));
            // Dropped at once: the resolvers race with its destruction.
        }
        done.store(true);
    });
    auto resolver = [&] {
        ++running;
        Reference reference = referenceTo(0);
        while (!done.load()) {
            const unsigned long long number = latest.load();
            if (number == 0) continue;
            reference.adaptor()->set(0, freeValue<unsigned long long>(number));
            Object found;
            try {
                found = reference.referencedObject();
            } catch (const std::exception&) {
                continue;  // gone: NullAdaptor "Object"
            }
            // A found object is alive and whole for as long as it is held:
            // the maker's object, or a newer one at the same address that
            // the maker has not written yet (a bare identifier carries no
            // life number).
            const int n = Access::get<int>(found.attributeValue("n"));
            EXPECT_TRUE(n == 7 || n == 0) << n;
        }
    };
    std::vector<std::thread> resolvers;
    for (int i = 0; i < Resolvers; ++i) resolvers.emplace_back(resolver);
    maker.join();
    for (std::thread& thread : resolvers) thread.join();
    // Nothing was kept alive by the lookups: the last identifier resolves to
    // nothing.
    EXPECT_FALSE(referenceTo(latest.load()).referencedObjectClass());
}

TEST(LiveTransientObjectsThreads, TheHeldLookupKeepsTheObjectForItsCallerOnly) {
    const Class shared = activateClass(uniqueName("Held"), {{"n", int32()}});
    Object object = vela::data::createTransientObject(shared);
    const Reference reference = referenceTo(reinterpret_cast<unsigned long long>(object.adaptor()));
    {
        const Object found = reference.referencedObject();
        EXPECT_EQ(found.adaptor(), object.adaptor());
        EXPECT_EQ(object.adaptor()->referenceCount(), 2);
    }
    EXPECT_EQ(object.adaptor()->referenceCount(), 1);
    // Held only by the lookup, the object goes when the caller lets it go.
    Object found = reference.referencedObject();
    object = Object();
    EXPECT_EQ(found.adaptor()->referenceCount(), 1);
    found = Object();
    EXPECT_FALSE(reference.referencedObjectClass());
}

}  // namespace
