// The short forms against the long forms they stand for: Object::set and
// Object::get by name against attributeValue() with the typed access (numbers
// and text), valueOf against a free Variable written by hand, and range-for
// over a list against the index loop. Each pair should take the
// same time: the short forms add one test of the bound Variable (the unknown
// name) and nothing else.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vela/kaData125.h"

using namespace vela::data;
using Access = details::ValueAccess;

namespace {

// One activated class of ten Int32 attributes "a0" ... "a9", made once.
const Class& tenAttributeClass() {
    static const Class theClass = [] {
        ClassBuilder builder("friendlyBench.TenAttributes");
        for (int i = 0; i < 10; ++i) builder.addAttribute(("a" + std::to_string(i)).c_str(), specificationOf<int>());
        return activateClass(builder.build());
    }();
    return theClass;
}

constexpr int ObjectCount = 1000;

std::vector<Object> makeObjects() {
    std::vector<Object> objects;
    objects.reserve(ObjectCount);
    for (int i = 0; i < ObjectCount; ++i) objects.push_back(createTransientObject(tenAttributeClass()));
    return objects;
}

void BM_ObjectSet_LongForm(benchmark::State& state) {
    std::vector<Object> objects = makeObjects();
    int value = 0;
    for (auto _ : state) {
        for (Object& object : objects) {
            Variable slot = object.attributeValue("a5");
            Access::set<int>(slot, ++value);
        }
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(BM_ObjectSet_LongForm);

void BM_ObjectSet_ShortForm(benchmark::State& state) {
    std::vector<Object> objects = makeObjects();
    int value = 0;
    for (auto _ : state) {
        for (Object& object : objects) object.set("a5", ++value);
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(BM_ObjectSet_ShortForm);

void BM_ObjectGet_LongForm(benchmark::State& state) {
    std::vector<Object> objects = makeObjects();
    for (auto _ : state) {
        for (Object& object : objects) benchmark::DoNotOptimize(Access::get<int>(object.attributeValue("a5")));
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(BM_ObjectGet_LongForm);

void BM_ObjectGet_ShortForm(benchmark::State& state) {
    std::vector<Object> objects = makeObjects();
    for (auto _ : state) {
        for (Object& object : objects) benchmark::DoNotOptimize(object.get<int>("a5"));
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount);
}
BENCHMARK(BM_ObjectGet_ShortForm);

// Text into a UTF-8 attribute: the string handle by hand against
// Object::set, which writes into the attribute's string in place.
const Class& titledClass() {
    static const Class theClass = activateClass(
        ClassBuilder("friendlyBench.Titled").addAttribute("title", specificationOf<Utf8String>()).build());
    return theClass;
}

void BM_ObjectSetText_LongForm(benchmark::State& state) {
    Object object = createTransientObject(titledClass());
    for (auto _ : state) Access::get<Utf8String>(object.attributeValue("title")).set("A title of some length");
}
BENCHMARK(BM_ObjectSetText_LongForm);

void BM_ObjectSetText_ShortForm(benchmark::State& state) {
    Object object = createTransientObject(titledClass());
    for (auto _ : state) object.set("title", "A title of some length");
}
BENCHMARK(BM_ObjectSetText_ShortForm);

// valueOf(int) against the free Variable written by hand.
void BM_FreeValue_LongForm(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        Variable v;
        Access::set<int>(v, ++value);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FreeValue_LongForm);

void BM_FreeValue_ShortForm(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        Variable v = valueOf(++value);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FreeValue_ShortForm);

// Summing a list of 1000 numbers: elementAt by index against range-for.
List thousandNumbers() {
    List list = createList(listOf(specificationOf<int>()));
    for (int i = 0; i < 1000; ++i) list.append(i);
    return list;
}

void BM_ListSum_Index(benchmark::State& state) {
    List list = thousandNumbers();
    for (auto _ : state) {
        long long sum = 0;
        const unsigned long long size = list.size();
        for (unsigned long long i = 0; i < size; ++i) sum += Access::get<int>(list[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ListSum_Index);

void BM_ListSum_RangeFor(benchmark::State& state) {
    List list = thousandNumbers();
    for (auto _ : state) {
        long long sum = 0;
        for (Variable element : list) sum += get<int>(element);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ListSum_RangeFor);

}  // namespace
