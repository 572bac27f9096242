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

// The ten attributes of Person, in order: id (64-bit integer), name and
// email (UTF-8 strings), age (32-bit integer), score (64-bit float), flag
// (Boolean), birth (a date; text "YYYY-MM-DD" for the peers), balance (a
// decimal; its text for the peers), tags (a list of two strings) and address
// (an embedded Address of two strings, street and city).
const std::vector<const char*>& personAttributes();
const std::vector<const char*>& addressAttributes();

// The values of one Person, in plain C++, the same for every contender.
struct PersonValues {
    std::int64_t id;
    std::string name;
    std::string email;
    std::int32_t age;
    double score;
    bool flag;
    int year, month, day;
    std::string birth;
    std::uint32_t balanceCents;  // balance = balanceCents / 100, two decimals
    std::string balance;
    std::string tags[2];
    std::string street;
    std::string city;
};

// The values of persons 0 .. count-1, made once per count (before any
// timing, so that no contender pays for making its input).
const std::vector<PersonValues>& people(std::size_t count);

// Checks that `json` (one JSON array of objects) holds exactly the values of
// people(count), member by member (numbers may come as strings, as
// protobuf writes 64-bit integers; the balance as a number or a string).
// Answers an empty string, or what is wrong. Parsed by one parser (nlohmann's)
// for every contender, so that none of them is timed on less work.
std::string checkJson(const std::string& json, std::size_t count);

// Runs W3: `write` appends the JSON array of all `count` objects to the
// buffer; checked once with checkJson before timing (a mismatch skips the
// benchmark with the error); reports bytes per second and the counter
// json_bytes_per_object.
void measureJson(benchmark::State& state, const std::function<void(std::string&)>& write);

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
