// Fakes and helpers shared by the tests of the data stores and of the
// persistent store plug-in.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/Class.h"

namespace store_test {

// Runs `action`, which must report; checks the number and the message.
inline void expectReport(const std::function<void()>& action, int number, const std::string& message) {
    try {
        action();
    } catch (const vela::error::Exception& e) {
        EXPECT_EQ(e.error()->number(), number) << e.what();
        EXPECT_EQ(std::string(e.what()), message);
        return;
    }
    ADD_FAILURE() << "nothing was reported; expected: " << message;
}

// For checks inside a fresh process (see EXPECT_IN_FRESH_PROCESS): a failed
// check ends the process with its text, which the parent test shows.
inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

// The same for an action that must report `message`.
inline void requireReport(const std::function<void()>& action, int number, const std::string& message) {
    try {
        action();
    } catch (const vela::error::Exception& e) {
        if (e.error()->number() == number && message == e.what()) return;
        std::fprintf(stderr, "unexpected report %d \"%s\"; expected %d \"%s\"\n", e.error()->number(), e.what(),
                     number, message.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::fprintf(stderr, "nothing was reported; expected \"%s\"\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Runs `body` in a new process of this test program, started afresh (so
// the registry is empty and no plug-in is loaded), and passes when the body
// ends normally. The process exits through the normal exit path, so the
// registry's teardown runs too.
#define EXPECT_IN_FRESH_PROCESS(body)                                    \
    do {                                                                 \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                  \
        EXPECT_EXIT(                                                     \
            {                                                            \
                body;                                                    \
                std::exit(0);                                            \
            },                                                           \
            ::testing::ExitedWithCode(0), "");                           \
    } while (false)

// An object that belongs to `store` and answers `number` as its identifier.
class FakeObject : public vela::data_adaptor::Object {
public:
    explicit FakeObject(const vela::data_store::DataStoreAdaptor* store = nullptr, unsigned long long number = 0,
                        vela::data::DataSpecification* spec = nullptr)
        : Object(spec, store), number_(number) {}

    int compare(const vela::data_adaptor::Adaptor&) const override { return 0; }
    void setEqualTo(const vela::data_adaptor::Adaptor&) override {}
    vela::data_adaptor::Class* getClass(bool) const override { return nullptr; }
    unsigned int classNumber() const override { return 0; }
    void identifier(vela::data::Variable& out) const override {
        vela::data::details::ValueAccess::set<unsigned long long>(out, number_);
    }
    void attributeValue(const vela::data_adaptor::Attribute*, vela::data::Variable&) override {}
    void attributeValue(const char*, vela::data::Variable&) override {}
    void addPropertyValue(const char*, const vela::data::Variable&) override {}
    void propertyValue(const vela::data_adaptor::Property*, vela::data::Variable&) override {}
    void propertyValue(const char*, vela::data::Variable&) override {}
    void deletePropertyValue(const char*) override {}
    void deleteObject() override {}

private:
    unsigned long long number_;
};

// A reference of `store` whose identifier is whatever Variable it is given.
class FakeReference : public vela::data_adaptor::Reference {
public:
    explicit FakeReference(const vela::data_store::DataStoreAdaptor* store = nullptr,
                           vela::data::DataSpecification* spec = nullptr, unsigned int dataStoreId = 0)
        : Reference(spec, store), dataStoreId_(dataStoreId) {}

    void setIdentifier(const vela::data::Variable& identifier) { identifier_ = identifier; }
    void setIdentifierNumber(unsigned long long number) {
        vela::data::details::ValueAccess::set<unsigned long long>(identifier_, number);
    }
    using Reference::setOriginatingDataStoreAdaptor;

    void setEqualTo(const vela::data_adaptor::Adaptor&) override {}
    unsigned int dataStoreId() const override { return dataStoreId_; }
    void identifier(vela::data::Variable& out) const override { out = identifier_; }
    vela::data_adaptor::Object* referencedObject() override { return nullptr; }
    vela::data_adaptor::Class* referencedObjectClass() override { return nullptr; }
    bool isValid() const override { return false; }
    bool isNull() const override { return true; }
    void clearValue() override {}
    void setValue(unsigned int, const vela::data::Variable&) override {}
    void setValue(const vela::data_adaptor::Object*) override {}

private:
    vela::data::Variable identifier_;
    unsigned int dataStoreId_;
};

// A store of the given name that counts its own destruction and otherwise
// keeps every default of the interface.
class CountingStore : public vela::data_store::DataStoreAdaptor {
public:
    CountingStore(std::string name, int* destroyed = nullptr) : name_(std::move(name)), destroyed_(destroyed) {}
    ~CountingStore() override {
        if (destroyed_) ++*destroyed_;
    }

    const char* name() const override { return name_.c_str(); }
    void setName(std::string name) { name_ = std::move(name); }
    vela::data_adaptor::Object* createObject(vela::data::Class, const placement::Conditions*) const override {
        return nullptr;
    }
    vela::data_adaptor::Reference* createReference(vela::data::Object, bool) const override { return nullptr; }
    using DataStoreAdaptor::objectFor;
    vela::data_adaptor::Object* objectFor(const vela::data_adaptor::Reference*, bool) const override {
        return nullptr;
    }
    bool isNull(const vela::data_adaptor::Reference*) const override { return true; }
    bool isValid(const vela::data_adaptor::Reference*) const override { return false; }

private:
    std::string name_;
    int* destroyed_;
};

// A store whose name() answers null.
class NamelessStore : public CountingStore {
public:
    NamelessStore() : CountingStore("") {}
    const char* name() const override { return nullptr; }
};

}  // namespace store_test
