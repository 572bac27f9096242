// The std containers as the peer of our collections: std::set<int> and
// std::vector<int> doing the same adds, lookups, appends and reads.
#include <set>
#include <vector>

#include "Peers.h"

namespace {

void setAdd(benchmark::State& state) {
    const std::vector<int> values = peers::scattered(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each iteration starts from an empty set, so every insert pays for its search and, for a
        // new value, its node.
        std::set<int> set;
        for (int value : values) set.insert(value);
        benchmark::DoNotOptimize(set.size());
        state.PauseTiming();
        // Frees the nodes while the clock is stopped. Otherwise the destructor would do it inside
        // the time.
        set.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void setContains(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::set<int> set;
    // Holds exactly 0 to count - 1, filled before timing.
    for (int i = 0; i < count; ++i) set.insert(i);
    const std::vector<int> probes = peers::scattered(count);
    for (auto _ : state) {
        int found = 0;
        for (int probe : probes) found += set.count(probe) != 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void listAppend(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<int> list;
        // No reserve, so the reallocations of a growing vector are part of the measured append.
        for (int i = 0; i < count; ++i) list.push_back(i);
        benchmark::DoNotOptimize(list.data());
        state.PauseTiming();
        // Assigning an empty vector releases the storage, which clear() would keep for the
        // destructor to free in timed code.
        list = std::vector<int>();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void listRead(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<int> list;
    for (int i = 0; i < count; ++i) list.push_back(i);
    const std::vector<int> order = peers::scattered(count);
    for (auto _ : state) {
        // Wider than int because the sum outgrows 32 bits: the indexes 0 to 99999 add up to
        // 4999950000.
        long long sum = 0;
        // at() checks the bounds, so each probe must lie in 0 to count - 1, else it throws.
        for (int index : order) sum += list.at(static_cast<std::size_t>(index));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void registerAll() {
    peers::add("W4-set-add", "std", setAdd);
    peers::add("W4-set-contains", "std", setContains);
    peers::add("W4-list-append", "std", listAppend);
    peers::add("W4-list-read", "std", listRead);
}

const peers::Registrar registrar(registerAll);

}  // namespace
