// How a lazily looked-up class handle takes in the class it finds: with
// providers that make their class adaptors on demand (keeping none), and with
// providers that use lazy handles, or the very handle being resolved, while
// they look a class up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "SchemaTestSupport.h"
#include "vela/data_adaptor/Class.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/transient/TransientClass.h"
#include "vela/schema_provider/transient/TransientSchemaProvider.h"

using vela::data::Class;
using vela::data::ClassStatus;
using vela::data::lookupClass;
using vela::schema_provider::SchemaProvider;
using vela::schema_provider::transient::TransientClass;
using vela::schema_provider::transient::TransientSchemaProvider;
using namespace schema_test;

namespace {

const std::chrono::seconds kPatience(20);

// A class adaptor that counts how many of its kind are alive.
class MadeClass : public TransientClass {
public:
    static std::atomic<int> alive;

    explicit MadeClass(const char* name) : TransientClass(name) { ++alive; }
    ~MadeClass() override { --alive; }
};

std::atomic<int> MadeClass::alive{0};

// A provider that keeps no classes: every lookup of a name it knows makes a
// new, Activated adaptor of that class, which only the caller's handle holds.
// Its n-th known name is numbered n in its schema.
class OnDemandProvider : public TransientSchemaProvider {
public:
    OnDemandProvider(std::string name, unsigned schemaNumber)
        : TransientSchemaProvider(schemaNumber << 28), name_(std::move(name)), schemaNumber_(schemaNumber) {}

    void define(const std::string& className, const std::string& superclassName = "") {
        definitions_.emplace_back(className, superclassName);
    }

    // The adaptors made so far, in order (they may have gone since).
    std::vector<const vela::data_adaptor::Class*> made;

    const char* name() const override { return name_.c_str(); }
    unsigned schemaNumber() const override { return schemaNumber_; }
    Class lookupClass(const char* className, bool) override {
        for (std::size_t index = 0; index < definitions_.size(); ++index)
            if (definitions_[index].first == className) return make(index);
        return Class();
    }
    Class lookupClass(unsigned classNumber) override {
        const unsigned index = classNumber - (schemaNumber_ << 28);
        return index < definitions_.size() ? make(index) : Class();
    }

private:
    Class make(std::size_t index) {
        auto* madeClass = new MadeClass(definitions_[index].first.c_str());
        Class handle(madeClass);
        madeClass->setSuperclassName(definitions_[index].second.c_str());
        madeClass->activate((schemaNumber_ << 28) + static_cast<unsigned>(index), this);
        made.push_back(madeClass);
        return handle;
    }

    std::string name_;
    unsigned schemaNumber_;
    std::vector<std::pair<std::string, std::string>> definitions_;
};

TEST(LazyResolution, AClassMadeOnDemandByItsProviderLivesInTheHandle) {
    OnDemandProvider provider("onDemand.Keeping", 3);
    provider.define("onDemand.Made");
    const int aliveBefore = MadeClass::alive;
    {
        Class lazy = lookupClass("onDemand.Made", false, &provider, true);
        EXPECT_EQ(lazy.status(), ClassStatus::Activated);
        ASSERT_EQ(provider.made.size(), 1u);
        EXPECT_EQ(lazy.adaptor(), provider.made[0]);
        EXPECT_EQ(MadeClass::alive, aliveBefore + 1);
        EXPECT_EQ(lazy.adaptor()->referenceCount(), 1);
        EXPECT_STREQ(lazy.name(), "onDemand.Made");
        EXPECT_EQ(lazy.classNumber(), 0x30000000u);
    }
    EXPECT_EQ(MadeClass::alive, aliveBefore);
}

// A provider whose lookups by name first ask another lazy handle for its
// class number.
class AskingProvider : public TransientSchemaProvider {
public:
    explicit AskingProvider(Class asked) : TransientSchemaProvider(4u << 28), asked_(std::move(asked)) {}
    const char* name() const override { return "lazy.Asking"; }
    unsigned schemaNumber() const override { return 4; }
    Class lookupClass(const char* className, bool lookupFlag) override {
        answer = asked_.classNumber();
        return TransientSchemaProvider::lookupClass(className, lookupFlag);
    }
    using TransientSchemaProvider::lookupClass;

    unsigned answer = 0;

private:
    Class asked_;
};

TEST(LazyResolution, AProviderMayUseOtherLazyHandlesWhileItLooksUp) {
    EXPECT_IN_FRESH_PROCESS({
        finishWithin(kPatience, "a lookup that asks another lazy handle", [] {
            Class helper = activateTransient("asking.Helper");
            AskingProvider provider(lookupClass("asking.Helper", false, SchemaProvider::transientProvider(), true));
            Class target = defineClass("asking.Target");
            provider.activateClass(target);
            Class lazy = lookupClass("asking.Target", false, &provider, true);
            require(lazy.classNumber() == target.classNumber(), "the class of the provider is found");
            require(lazy.adaptor() == target.adaptor(), "the handle holds it");
            require(provider.answer == helper.classNumber(), "the other handle answered while the lookup ran");
        });
    });
}

// A provider that, on its first lookup, uses the very handle that is being
// resolved (which then resolves by itself first).
class ReenteringProvider : public OnDemandProvider {
public:
    ReenteringProvider() : OnDemandProvider("lazy.Reentering", 6) {}
    Class lookupClass(const char* className, bool lookupFlag) override {
        if (reentered != nullptr && !inside_) {
            inside_ = true;
            reentered->name();
        }
        return OnDemandProvider::lookupClass(className, lookupFlag);
    }
    using OnDemandProvider::lookupClass;

    const Class* reentered = nullptr;

private:
    bool inside_ = false;
};

TEST(LazyResolution, AResolutionThatMeetsAnEarlierOneLeavesTheEarlierInPlace) {
    EXPECT_IN_FRESH_PROCESS({
        finishWithin(kPatience, "a lookup that uses the handle being resolved", [] {
            ReenteringProvider provider;
            provider.define("reentering.Target");
            {
                Class lazy = lookupClass("reentering.Target", false, &provider, true);
                provider.reentered = &lazy;
                require(lazy.status() == ClassStatus::Activated, "resolved");
                // The inner resolution made its class and took it in before
                // the outer lookup made its own.
                require(provider.made.size() == 2, "two classes made");
                require(lazy.adaptor() == provider.made[0], "the class taken in first stays");
                require(MadeClass::alive == 1, "the later one has gone");
            }
            require(MadeClass::alive == 0, "the class goes with the handle");
        });
    });
}

TEST(LazyResolution, IsKindOfWalksClassesThatAreMadeOnDemand) {
    EXPECT_IN_FRESH_PROCESS({
        auto* provider = new OnDemandProvider("onDemand.Kinds", 5);
        for (int level = 1; level < 6; ++level)
            provider->define("kinds.C" + std::to_string(level), level < 5 ? "kinds.C" + std::to_string(level + 1) : "");
        provider->define("kinds.A", "kinds.B");
        provider->define("kinds.B", "kinds.A");
        SchemaProvider::registerProvider(provider);
        finishWithin(kPatience, "isKindOf over classes made on demand", [] {
            Class bottom = lookupClass("kinds.C1");
            Class top = lookupClass("kinds.C5");
            require(bottom && top, "found through the registry");
            require(bottom.isKindOf(top), "the chain of five reaches its top");
            require(bottom.isKindOf(lookupClass("kinds.C4")), "and every class on the way");
            Class a = lookupClass("kinds.A");
            require(a.isKindOf(lookupClass("kinds.B")), "A is a kind of B");
            require(!a.isKindOf(top), "a circle of classes made anew at every lookup ends");
        });
    });
}

}  // namespace
