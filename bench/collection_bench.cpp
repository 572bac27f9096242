// Transient lists, sets and maps at 10^3, 10^4 and 10^5 elements: appending
// to a list and reading an element by index, adding integers to a set and
// finding them, adding entries to a map and reading values by key.
//
// Each benchmark does one operation per element of the collection in an
// iteration and reports items per second, so the cost of one operation is
// the inverse of that rate: it should stay flat across the sizes for lists
// and grow with the logarithm of the size for sets and maps. Lookups go in a
// scattered order, so that a tree is not walked as a cache-friendly line.
#include <benchmark/benchmark.h>

#include <set>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_store/CollectionFactory.h"

using namespace vela::data;
using Access = details::ValueAccess;
using SpecPtr = boost::intrusive_ptr<DataSpecification>;

namespace {

SpecPtr int32() { return SpecPtr(SpecificationForBase<int>::get()); }

SpecPtr listOfInt32() {
    static const SpecPtr spec =
        DataSpecificationBuilder<16384>().setElementSpecification(int32()).build(DataSpecificationLevel::Access);
    return spec;
}

SpecPtr setOfInt32() {
    static const SpecPtr spec =
        DataSpecificationBuilder<32768>().setElementSpecification(int32()).build(DataSpecificationLevel::Access);
    return spec;
}

SpecPtr mapOfInt32() {
    static const SpecPtr spec = DataSpecificationBuilder<65536>()
                                    .setKeySpecification(int32())
                                    .setElementSpecification(int32())
                                    .build(DataSpecificationLevel::Access);
    return spec;
}

Variable integer(int value) {
    Variable v;
    Access::set<int>(v, value);
    return v;
}

// 0 .. count-1 in a scattered order (a full-period step through the range).
std::vector<int> scattered(int count) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(count));
    const long long step = 7919;  // a prime that divides none of the sizes
    for (long long i = 0; i < count; ++i) order.push_back(static_cast<int>((i * step) % count));
    return order;
}

void BM_ListAppend(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Variable value = integer(7);
    for (auto _ : state) {
        List list = createList(listOfInt32());
        for (int i = 0; i < count; ++i) list.append(value);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListAppend)->RangeMultiplier(10)->Range(1000, 100000);

void BM_ListElementAt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    List list = createList(listOfInt32());
    for (int i = 0; i < count; ++i) list.append(integer(i));
    const std::vector<int> order = scattered(count);
    Variable element;
    for (auto _ : state) {
        long long sum = 0;
        for (int index : order) {
            list.elementAt(static_cast<unsigned long long>(index), element);
            sum += Access::get<int>(element);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListElementAt)->RangeMultiplier(10)->Range(1000, 100000);

void BM_SetAdd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Variable> values;
    for (int i : scattered(count)) values.push_back(integer(i));
    for (auto _ : state) {
        Set set = createSet(setOfInt32());
        for (const Variable& value : values) set.add(value);
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SetAdd)->RangeMultiplier(10)->Range(1000, 100000);

void BM_SetContains(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Set set = createSet(setOfInt32());
    for (int i = 0; i < count; ++i) set.add(integer(i));
    std::vector<Variable> probes;
    for (int i : scattered(count)) probes.push_back(integer(i));
    for (auto _ : state) {
        int found = 0;
        for (const Variable& probe : probes) found += set.contains(probe) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SetContains)->RangeMultiplier(10)->Range(1000, 100000);

// The same scattered lookups in a std::set<int>: how much of the growth
// with the size is the memory of a large tree rather than the library.
void BM_StdSetContainsForReference(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::set<int> set;
    for (int i = 0; i < count; ++i) set.insert(i);
    const std::vector<int> probes = scattered(count);
    for (auto _ : state) {
        int found = 0;
        for (int probe : probes) found += set.count(probe) != 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StdSetContainsForReference)->RangeMultiplier(10)->Range(1000, 100000);

void BM_MapAdd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Variable> keys;
    for (int i : scattered(count)) keys.push_back(integer(i));
    const Variable value = integer(7);
    for (auto _ : state) {
        Map map = createMap(mapOfInt32());
        for (const Variable& key : keys) map.add(key, value);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MapAdd)->RangeMultiplier(10)->Range(1000, 100000);

void BM_MapGetValue(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Map map = createMap(mapOfInt32());
    for (int i = 0; i < count; ++i) map.add(integer(i), integer(i));
    std::vector<Variable> keys;
    for (int i : scattered(count)) keys.push_back(integer(i));
    Variable value;
    for (auto _ : state) {
        long long sum = 0;
        for (const Variable& key : keys) {
            map.getValue(key, value);
            sum += Access::get<int>(value);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MapGetValue)->RangeMultiplier(10)->Range(1000, 100000);

}  // namespace
