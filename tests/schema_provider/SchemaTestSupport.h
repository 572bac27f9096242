// Helpers shared by the tests of classes, the class builder and the schema
// providers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace schema_test {

using Specification = boost::intrusive_ptr<vela::data::DataSpecification>;

// An Access-level signed 32-bit integer ("Int32").
inline Specification int32() {
    return vela::data::DataSpecificationBuilder<4>()
        .setEncoding(vela::data::IntegerEncoding::Signed)
        .setStorage(vela::data::IntegerStorage::Bits32)
        .build(vela::data::DataSpecificationLevel::Access, false);
}

// An Access-level variable UTF-8 string.
inline Specification utf8() {
    return vela::data::DataSpecificationBuilder<16>()
        .setEncoding(vela::data::StringEncoding::Utf8)
        .setStorage(vela::data::StringStorage::Variable)
        .build(vela::data::DataSpecificationLevel::Access, false);
}

// A name no other test uses, for classes that outlive the test in the
// process-wide providers.
inline std::string uniqueName(const std::string& stem) {
    static std::atomic<int> counter{0};
    return stem + "_" + std::to_string(++counter);
}

// A new Unactivated class `name` with one Int32 attribute per name given.
inline vela::data::Class defineClass(const std::string& name, std::initializer_list<const char*> attributes = {},
                                     const char* superclass = nullptr) {
    vela::data::ClassBuilder builder(name.c_str());
    if (superclass) builder.setSuperclass(superclass);
    for (const char* attribute : attributes) builder.addAttribute(attribute, int32());
    return builder.build();
}

// The same class, activated in the transient provider.
inline vela::data::Class activateTransient(const std::string& name, std::initializer_list<const char*> attributes = {},
                                           const char* superclass = nullptr) {
    vela::data::Class theClass = defineClass(name, attributes, superclass);
    vela::schema_provider::SchemaProvider::transientProvider()->activateClass(theClass);
    return theClass;
}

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
inline void require(bool condition, const std::string& what) {
    if (condition) return;
    std::fprintf(stderr, "check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

inline void requireReport(const std::function<void()>& action, int number, const std::string& message) {
    try {
        action();
    } catch (const vela::error::Exception& e) {
        require(e.error()->number() == number && message == e.what(),
                "reported " + std::to_string(e.error()->number()) + " \"" + e.what() + "\", expected " +
                    std::to_string(number) + " \"" + message + "\"");
        return;
    }
    require(false, "nothing was reported; expected \"" + message + "\"");
}

// For checks inside a fresh process: runs `body` on a thread of its own and
// waits for it at most `limit`; a body that has not finished by then (a
// deadlock, an endless walk) ends the process with `what`. An exception from
// the body is raised again here.
inline void finishWithin(std::chrono::seconds limit, const std::string& what, std::function<void()> body) {
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread([finished, body] {
        try {
            body();
            finished->set_value();
        } catch (...) {
            finished->set_exception(std::current_exception());
        }
    }).detach();
    if (done.wait_for(limit) != std::future_status::ready) require(false, what + " did not finish");
    done.get();
}

}  // namespace schema_test

// Runs `body` in a new process of this test program, started afresh (no
// plug-in loaded, no provider registered, no class activated), and passes
// when the body ends normally; it ends through the normal exit path, so the
// process-wide objects are torn down as well.
// (Variadic, so that the commas of the body need no parentheses.)
#define EXPECT_IN_FRESH_PROCESS(...)                                                      \
    do {                                                                                  \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                   \
        auto freshProcessBody = [&] { __VA_ARGS__; };                                     \
        EXPECT_EXIT(                                                                      \
            {                                                                             \
                freshProcessBody();                                                       \
                std::exit(0);                                                             \
            },                                                                            \
            ::testing::ExitedWithCode(0), "");                                            \
    } while (false)
