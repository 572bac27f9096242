#include "Peers.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counting is on only while the memory workload makes its objects, so that
// the timed workloads pay nothing for it.
std::atomic<bool> counting{false};
std::atomic<std::size_t> bytes{0};
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size) {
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
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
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
        state.counters.insert({{"bytes_per_object", 0}, {"allocations_per_object", 0}});
    });
    for (std::int64_t size : sizes()) registered->Arg(size);
    registered->Unit(benchmark::kMicrosecond);
}

const std::vector<FieldInfo>& personFields() {
    static const std::vector<FieldInfo> fields = {
        {"id", Field::Int64},      {"age", Field::Int32},     {"score", Field::Float64},
        {"flag", Field::Boolean},  {"rank", Field::Int16},    {"weight", Field::Float32},
        {"visits", Field::UInt32}, {"balance_cents", Field::Int64}, {"level", Field::Int8},
        {"tags", Field::Int32List}};
    return fields;
}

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
        const std::size_t bytesBefore = liveBytes();
        const std::size_t allocationsBefore = liveAllocations();
        counting.store(true);
        make();
        counting.store(false);
        perObject = static_cast<double>(liveBytes() - bytesBefore) / count;
        allocationsPerObject = static_cast<double>(liveAllocations() - allocationsBefore) / count;
        state.PauseTiming();
        drop();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = perObject;
    state.counters["allocations_per_object"] = allocationsPerObject;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace peers
