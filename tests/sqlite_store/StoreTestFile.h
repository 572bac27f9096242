// A store file of its own for a test, shared with the fresh processes that
// the test starts, and the classes and values that the tests of the SQLite
// store keep.
//
// A test that runs its steps in fresh processes (EXPECT_IN_FRESH_PROCESS)
// runs again from its start in each of them; the file's path travels in the
// environment so that every step of one test uses the one file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace store_file_test {

using object_test::Specification;
using vela::data::DataSpecificationLevel;

// Sets KADATA_STORE to a file named after `test`, new for this run of the
// test program (its steps in fresh processes find the same one), and
// removes the file and its companions when the test ends.
class TestStoreFile {
public:
    explicit TestStoreFile(const std::string& test) : owner_(false) {
        const std::string variable = "KADATA_TEST_STORE_" + test;
        if (const char* inherited = std::getenv(variable.c_str())) {
            path_ = inherited;
        } else {
            const char* folder = std::getenv("TMPDIR");
            path_ = std::string(folder != nullptr ? folder : "/tmp") + "/kadata-" + test + "-" +
                    std::to_string(::getpid()) + ".sqlite";
            remove();
            ::setenv(variable.c_str(), path_.c_str(), 1);
            owner_ = true;
        }
        ::setenv("KADATA_STORE", path_.c_str(), 1);
    }
    ~TestStoreFile() {
        if (owner_) remove();
    }

    const std::string& path() const { return path_; }

    void remove() const {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path_ + suffix).c_str());
    }

private:
    std::string path_;
    bool owner_;
};

// A standard specification, counted.
template <class T>
Specification standard() {
    return Specification(vela::data::SpecificationForBase<T>::get());
}

inline Specification setOf(const Specification& element) {
    return vela::data::DataSpecificationBuilder<32768>().setElementSpecification(element).build(
        DataSpecificationLevel::Access);
}

inline Specification mapOf(const Specification& key, const Specification& value) {
    return vela::data::DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(DataSpecificationLevel::Access);
}

// `theClass` activated in the persistent provider (the plug-in's).
inline vela::data::Class activatePersistent(vela::data::Class theClass) {
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    store_test::require(provider != nullptr, "the persistent provider is registered");
    provider->activateClass(theClass);
    return theClass;
}

}  // namespace store_file_test
