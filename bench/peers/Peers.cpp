/*
 * Supplies the common input, checks and measuring loops for the contenders, and replaces the
 * global operator new and delete to count heap use. Person values are computed from their index
 * and cached per count, and the JSON check compares a contender's output with that same cache. The
 * counting operators share one switch and two totals with measureMemory, which turns the switch on
 * just around the making of the objects. Timed JSON loops start only after one untimed pass has
 * been checked.
 */
#include "Peers.h"

#include <malloc.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counting is on only while the memory workload makes its objects, so that
// the timed workloads pay nothing for it.
std::atomic<bool> counting{false};
// Unsigned, so freeing a block from before the count began may wrap it below zero. The difference
// taken in measureMemory still comes out right as long as the net change is not negative.
std::atomic<std::size_t> bytes{0};
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size) {
    // A request for 0 bytes still has to give a non-null pointer, and malloc(0) may return null,
    // so one byte is asked for.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed)) {
        bytes.fetch_add(malloc_usable_size(memory), std::memory_order_relaxed);
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return memory;
}

void release(void* memory) {
    if (memory == nullptr) return;
    if (counting.load(std::memory_order_relaxed)) {
        // The usable size must be read before the block is freed. It is the same measure allocate
        // added, so a counted pair cancels out.
        bytes.fetch_sub(malloc_usable_size(memory), std::memory_order_relaxed);
        allocations.fetch_sub(1, std::memory_order_relaxed);
    }
    std::free(memory);
}

}  // namespace

// Counted as the allocator hands them out (usable size), so that every
// contender pays for its rounding alike. Aligned forms are not replaced:
// nothing measured asks for them.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow form must report failure as a null pointer, so the bad_alloc from allocate is
    // caught here.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
// The size given by the compiler is ignored: release subtracts the usable size, which can be
// larger than the size requested.
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { release(memory); }

namespace peers {

const std::vector<std::int64_t>& sizes() {
    static const std::vector<std::int64_t> all = {1000, 10000, 100000};
    return all;
}

void add(const std::string& workload, const std::string& contender,
         const std::function<void(benchmark::State&)>& run) {
    // Every run carries the memory counters (0 outside the memory workload):
    // a CSV report needs the same counters in each run.
    auto* registered = benchmark::RegisterBenchmark((workload + "/" + contender).c_str(), [run](benchmark::State& state) {
        run(state);
        // Comes after run on purpose: insert leaves existing keys alone, so counters the workload
        // has set keep their values and only the absent ones become 0.
        state.counters.insert({{"bytes_per_object", 0}, {"allocations_per_object", 0}, {"json_bytes_per_object", 0}});
    });
    for (std::int64_t size : sizes()) registered->Arg(size);
    registered->Unit(benchmark::kMicrosecond);
}

const std::vector<const char*>& personAttributes() {
    static const std::vector<const char*> names = {"id",    "name",  "email",   "age",  "score",
                                                   "flag",  "birth", "balance", "tags", "address"};
    return names;
}

const std::vector<const char*>& addressAttributes() {
    static const std::vector<const char*> names = {"street", "city"};
    return names;
}

namespace {

// Depends on nothing but the index, so each contender gets equal data. Index 3 gives id 1000003,
// age 23, score 1.5, flag false, birth 1953-04-04, balance 3.76, tags "tag3" and "group3", and
// street "4 Main Street".
PersonValues personNumber(std::size_t index) {
    const auto i = static_cast<std::int64_t>(index);
    PersonValues p;
    p.id = 1000000 + i;
    p.name = "Person " + std::to_string(i);
    p.email = "person." + std::to_string(i) + "@example.org";
    p.age = static_cast<std::int32_t>(20 + i % 60);
    p.score = static_cast<double>(i) * 0.5;
    p.flag = i % 2 == 0;
    p.year = static_cast<int>(1950 + i % 50);
    p.month = static_cast<int>(1 + i % 12);
    // Stays within 1 to 28, so the date exists in every month, February included.
    p.day = static_cast<int>(1 + i % 28);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
    p.birth = text;
    // At the largest size the last index, 99999, gives 12499876 cents, well inside 32 bits; its
    // text "124998.76" also fits the 16-character buffer.
    p.balanceCents = static_cast<std::uint32_t>(i * 125 + 1);
    std::snprintf(text, sizeof text, "%u.%02u", p.balanceCents / 100, p.balanceCents % 100);
    p.balance = text;
    p.tags[0] = "tag" + std::to_string(i % 10);
    p.tags[1] = "group" + std::to_string(i % 7);
    p.street = std::to_string(1 + i % 500) + " Main Street";
    p.city = "Springfield";
    return p;
}

// A number that protobuf may have written as a string.
bool numberOf(const nlohmann::json& value, double& out) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        out = std::strtod(text.c_str(), &end);
        // The whole text has to be a number: an empty string fails, and so does "12x", where
        // strtod stops at the x.
        return !text.empty() && *end == '\0';
    }
    return false;
}

bool sameNumber(const nlohmann::json& object, const char* key, double expected) {
    double found = 0;
    // The key is tested first because the const operator[] of the JSON library must not be used
    // with an absent key. The tolerance grows with the value: about 0.001 for id 1000003, still
    // far too small to accept a neighbouring id.
    return object.contains(key) && numberOf(object[key], found) && std::fabs(found - expected) <= 1e-9 * (1 + std::fabs(expected));
}

bool sameText(const nlohmann::json& object, const char* key, const std::string& expected) {
    // The type is tested before get_ref, which throws when the value is not a string.
    return object.contains(key) && object[key].is_string() && object[key].get_ref<const std::string&>() == expected;
}

// Answers the name of the first attribute that differs, or an empty string when the comparisons
// pass.
std::string checkPerson(const nlohmann::json& o, const PersonValues& p) {
    if (!o.is_object()) return "not an object";
    if (!sameNumber(o, "id", static_cast<double>(p.id))) return "id";
    if (!sameText(o, "name", p.name)) return "name";
    if (!sameText(o, "email", p.email)) return "email";
    if (!sameNumber(o, "age", p.age)) return "age";
    if (!sameNumber(o, "score", p.score)) return "score";
    if (!o.contains("flag") || o["flag"] != p.flag) return "flag";
    if (!sameText(o, "birth", p.birth)) return "birth";
    // Divided by 100.0, not 100, to keep the cents: 376 gives 3.76 rather than 3.
    if (!sameNumber(o, "balance", p.balanceCents / 100.0)) return "balance";
    if (!o.contains("tags") || o["tags"] != nlohmann::json::array({p.tags[0], p.tags[1]})) return "tags";
    if (!o.contains("address") || !sameText(o["address"], "street", p.street) || !sameText(o["address"], "city", p.city))
        return "address";
    return "";
}

}  // namespace

const std::vector<PersonValues>& people(std::size_t count) {
    static std::mutex guard;
    // The vectors are held through pointers in a map that is never erased from, so a reference
    // handed out earlier stays valid when another count is added.
    static std::map<std::size_t, std::unique_ptr<std::vector<PersonValues>>> made;
    std::lock_guard<std::mutex> lock(guard);
    // An unknown count creates a null entry here, which the test below takes as the sign to fill
    // it, still under the lock.
    std::unique_ptr<std::vector<PersonValues>>& values = made[count];
    if (!values) {
        values = std::make_unique<std::vector<PersonValues>>();
        values->reserve(count);
        for (std::size_t i = 0; i < count; ++i) values->push_back(personNumber(i));
    }
    return *values;
}

std::string checkJson(const std::string& json, std::size_t count) {
    // The last argument turns exceptions off, so malformed text gives a discarded value that is
    // reported as an ordinary error.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return "not JSON";
    if (!parsed.is_array() || parsed.size() != count) return "not an array of " + std::to_string(count) + " objects";
    const std::vector<PersonValues>& expected = people(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string wrong = checkPerson(parsed[i], expected[i]);
        if (!wrong.empty()) return "object " + std::to_string(i) + ": " + wrong + " differs in " + parsed[i].dump();
    }
    return "";
}

void measureJson(benchmark::State& state, const std::function<void(std::string&)>& write) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::string buffer;
    write(buffer);
    const std::string wrong = checkJson(buffer, count);
    if (!wrong.empty()) {
        state.SkipWithError(("JSON check: " + wrong).c_str());
        return;
    }
    const std::size_t size = buffer.size();
    for (auto _ : state) {
        // The callback appends, so without this the text would grow with each pass. Clearing a
        // string normally keeps its capacity, which spares later passes the reallocation.
        buffer.clear();
        write(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["json_bytes_per_object"] = static_cast<double>(size) / static_cast<double>(count);
}

// Since step and count share no factor, the products modulo count hit each number exactly once.
// For 1000 the order starts 0, 919, 838. A count that is a multiple of 7919 would repeat numbers
// and miss others.
std::vector<int> scattered(int count) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    const long long step = 7919;  // a prime that divides none of the sizes
    for (long long i = 0; i < count; ++i) order.push_back(static_cast<int>((i * step) % count));
    return order;
}

std::size_t liveBytes() { return bytes.load(std::memory_order_relaxed); }
std::size_t liveAllocations() { return allocations.load(std::memory_order_relaxed); }

void measureMemory(benchmark::State& state, const std::function<void()>& make, const std::function<void()>& drop) {
    const double count = static_cast<double>(state.range(0));
    double perObject = 0;
    double allocationsPerObject = 0;
    for (auto _ : state) {
        // Both totals are read before counting is switched on and compared afterwards, because
        // they are not reset between passes.
        const std::size_t bytesBefore = liveBytes();
        const std::size_t allocationsBefore = liveAllocations();
        counting.store(true);
        make();
        counting.store(false);
        // Overwritten on each pass, so the counters report the last pass and not an average.
        perObject = static_cast<double>(liveBytes() - bytesBefore) / count;
        allocationsPerObject = static_cast<double>(liveAllocations() - allocationsBefore) / count;
        state.PauseTiming();
        // Runs with counting off, so these frees are not subtracted from the totals, and with the
        // clock stopped.
        drop();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = perObject;
    state.counters["allocations_per_object"] = allocationsPerObject;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace peers
