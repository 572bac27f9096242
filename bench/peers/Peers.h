// What the contenders of the side-by-side program share: the workloads, the
// sizes, the Person record every object workload uses, and the count of live
// heap bytes behind the memory workload.
//
// Every benchmark is registered as "<workload>/<contender>/<size>" and reports
// items (objects or elements) per second, so that scripts/peers.sh can put
// the contenders of one workload and size side by side. A contender lives in
// a file of its own that registers its benchmarks from a static Registrar.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peers {

// 10^3, 10^4 and 10^5 objects or elements.
const std::vector<std::int64_t>& sizes();

// Registers `run` as "<workload>/<contender>" at every size.
void add(const std::string& workload, const std::string& contender,
         const std::function<void(benchmark::State&)>& run);

// Registers its benchmarks when the program starts.
struct Registrar {
    explicit Registrar(void (*registerAll)()) { registerAll(); }
};

// The ten fields of Person, in order: id Int64, age Int32, score Float64,
// flag Boolean, rank Int16, weight Float32, visits UInt32, balance_cents
// Int64, level Int8, tags a list of two Int32.
enum class Field { Int64, Int32, Float64, Boolean, Int16, Float32, UInt32, Int8, Int32List };
struct FieldInfo {
    const char* name;
    Field kind;
};
const std::vector<FieldInfo>& personFields();

// The values object `i` gets, the same for every contender.
inline std::int64_t valueFor(std::size_t i, std::size_t field) {
    return static_cast<std::int64_t>((i * 31 + field * 7) % 100);
}

// 0 .. count-1 in a scattered order, so that trees are not walked as a line.
std::vector<int> scattered(int count);

// The heap bytes and allocations counted so far: operator new and delete
// count while measureMemory makes its objects (memory allocated before and
// freed then counts as a negative amount: containers are reserved first).
std::size_t liveBytes();
std::size_t liveAllocations();

// Reports the memory workload for `count` objects made by `make`: the live
// bytes and allocations it left behind, per object, as the counters
// bytes_per_object and allocations_per_object (the median of repetitions
// is then the median of the figures). `make` keeps the objects
// until `drop` is called.
void measureMemory(benchmark::State& state, const std::function<void()>& make, const std::function<void()>& drop);

}  // namespace peers
