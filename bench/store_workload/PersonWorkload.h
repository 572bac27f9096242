// The work the store benchmarks time, whatever database is under the store:
// the ten-attribute class Person (id, name, e-mail, age, score, flag, birth
// date, balance, a list of two tags, an embedded address), 10^5 of them made
// in one change group, every one read back with its ten values through a
// scan, and that scan again in a new process (the program started once more
// to run only the scan). Each benchmark program says where KADATA_STORE
// points before the first use of `person`.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace store_workload {

using namespace vela::data;
using Access = details::ValueAccess;
using Specification = boost::intrusive_ptr<DataSpecification>;

constexpr int Count = 100000;

template <class T>
Specification standard() {
    return Specification(SpecificationForBase<T>::get());
}

// Set in the program started again to read what its starter made.
inline bool isReader() { return std::getenv("KADATA_BENCH_READER") != nullptr; }

// The class Person named `name`, its address an embedded object of class
// `addressClass` (a class with the two strings street and city).
inline Class buildPerson(const char* name, const char* addressClass) {
    return ClassBuilder(name)
        .addAttribute("id", standard<long long>())
        .addAttribute("name", standard<Utf8String>())
        .addAttribute("email", standard<Utf8String>())
        .addAttribute("age", standard<int>())
        .addAttribute("score", standard<double>())
        .addAttribute("flag", standard<bool>())
        .addAttribute("birth", standard<Date>())
        .addAttribute("balance", standard<DotNetDecimal>())
        .addAttribute("tags", DataSpecificationBuilder<16384>()
                                  .setElementSpecification(standard<Utf8String>())
                                  .build(DataSpecificationLevel::Access))
        .addAttribute("address", DataSpecificationBuilder<8192>().setClass(addressClass).build(DataSpecificationLevel::Access))
        .build();
}

// The class Person of the persistent schema: looked up in the reader, made
// and activated otherwise, after `pointStore` has set KADATA_STORE.
inline const Class& person(const std::function<void()>& pointStore) {
    static const Class theClass = [&pointStore] {
        vela::schema_provider::SchemaProvider* provider = nullptr;
        if (isReader()) {
            // The starter's store (KADATA_STORE) and its classes.
            provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
            return provider->lookupClass("bench.Person", false);
        }
        pointStore();
        provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
        Class address = ClassBuilder("bench.Address")
                            .addAttribute("street", standard<Utf8String>())
                            .addAttribute("city", standard<Utf8String>())
                            .build();
        provider->activateClass(address);
        Class made = buildPerson("bench.Person", "bench.Address");
        provider->activateClass(made);
        return made;
    }();
    return theClass;
}

// Writes through a Variable bound to an attribute (a copy addresses the
// same value).
template <class T>
void put(Variable bound, const T& value) {
    Access::set<T>(bound, value);
}

inline Variable freeString(const char* text) {
    Utf8String made = createUtf8String();
    made.set(text);
    Variable value;
    Access::setVariable(value, nullptr, SpecificationForBase<Utf8String>::get(), made.adaptor());
    return value;
}

// Count persons made in one change group and committed.
inline void createPersonsInOneGroup(const Class& personClass) {
    static const Variable tagA = freeString("alpha");
    static const Variable tagB = freeString("beta");
    vela::data_store::ChangeGroup group;
    for (int i = 0; i < Count; ++i) {
        Object made = createPersistentObject(personClass);
        put<long long>(made["id"], i);
        const std::string name = "Person " + std::to_string(i);
        Access::get<Utf8String>(made["name"]).set(name.c_str());
        Access::get<Utf8String>(made["email"]).set((name + "@example.org").c_str());
        put<int>(made["age"], 20 + i % 60);
        put<double>(made["score"], i * 0.5);
        put<bool>(made["flag"], i % 2 == 0);
        put<Date>(made["birth"], Date(1950 + i % 50, 1 + i % 12, 1 + i % 28));
        put<DotNetDecimal>(made["balance"], DotNetDecimal(i * 1.25));
        List tags = Access::get<List>(made["tags"]);
        tags.append(tagA);
        tags.append(tagB);
        Object home = Access::get<Object>(made["address"]);
        Access::get<Utf8String>(home["street"]).set("Main Street");
        Access::get<Utf8String>(home["city"]).set("Springfield");
    }
    group.commit();
}

// Every person's ten values through a scan; the number of objects seen.
inline long long scanPersons(long long& sum) {
    long long seen = 0;
    Sequence scan = createScanSequence(0, "bench.Person");
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        sum += Access::get<long long>(object["id"]);
        sum += static_cast<long long>(Access::get<Utf8String>(object["name"]).size());
        sum += static_cast<long long>(Access::get<Utf8String>(object["email"]).size());
        sum += Access::get<int>(object["age"]);
        sum += static_cast<long long>(Access::get<double>(object["score"]));
        sum += Access::get<bool>(object["flag"]) ? 1 : 0;
        sum += Access::get<Date>(object["birth"]).day();
        sum += static_cast<long long>(Access::get<double>(object["balance"]));
        sum += static_cast<long long>(Access::get<List>(object["tags"]).size());
        sum += static_cast<long long>(Access::get<Utf8String>(Access::get<Object>(object["address"])["city"]).size());
        ++seen;
    }
    return seen;
}

// Times this program started again to run only BM_StoreReadPersonsByScan,
// on the store its starter made, from its start to its end.
inline void timeScanInANewProcess(benchmark::State& state) {
    if (isReader()) {
        state.SkipWithError("the reader runs only the scan");
        for (auto _ : state) {
        }
        return;
    }
    static char program[] = "/proc/self/exe";
    static char filter[] = "--benchmark_filter=^BM_StoreReadPersonsByScan/";
    char* arguments[] = {program, filter, nullptr};
    ::setenv("KADATA_BENCH_READER", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t reader = 0;
        int status = -1;
        if (posix_spawn(&reader, program, &actions, nullptr, arguments, environ) == 0) ::waitpid(reader, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the reader failed");
    }
    posix_spawn_file_actions_destroy(&actions);
    ::unsetenv("KADATA_BENCH_READER");
    state.SetItemsProcessed(state.iterations() * Count);
}

}  // namespace store_workload
