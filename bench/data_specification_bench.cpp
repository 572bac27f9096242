// How fast a value's specification is checked against the one required:
// isCompatibleWith runs on every assignment of a typed value, element and key.
#include <benchmark/benchmark.h>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Spec = boost::intrusive_ptr<DataSpecification>;

namespace {

constexpr auto Access = DataSpecificationLevel::Access;

Spec utf8() {
    return DataSpecificationBuilder<16>().setEncoding(StringEncoding::Utf8).setStorage(StringStorage::Variable).build(
        Access);
}

// The element specification decides the whole list: two lists built here differ only if their
// elements do, which lets the benchmarks vary nesting by passing one helper's result to another.
Spec listOf(Spec element) { return DataSpecificationBuilder<16384>().setElementSpecification(element).build(Access); }

Spec mapOf(Spec key, Spec value) {
    return DataSpecificationBuilder<65536>().setKeySpecification(key).setElementSpecification(value).build(Access);
}

// Both specifications are borrowed by reference, so the caller has to keep their owning pointers
// alive until the loop ends. They are built before the call, which leaves only isCompatibleWith in
// the timed part.
void checkCompatibility(benchmark::State& state, const DataSpecification& candidate,
                        const DataSpecification& required) {
    for (auto _ : state) {
        bool compatible = candidate.isCompatibleWith(required, true);
        // Without a use of the result the compiler could drop the check if it can see that it has
        // no side effects.
        benchmark::DoNotOptimize(compatible);
    }
}

void BM_CompatibleIntegerWithNumeric(benchmark::State& state) {
    checkCompatibility(state, *SpecificationForBase<int>::get(), *SpecificationForLogicalType<12>::get());
}
BENCHMARK(BM_CompatibleIntegerWithNumeric);

void BM_IncompatibleStringWithInteger(benchmark::State& state) {
    // The pointer returned by utf8() is a temporary, which lives until the end of this full
    // expression, so the specification outlasts the whole timed loop.
    checkCompatibility(state, *utf8(), *SpecificationForBase<int>::get());
}
BENCHMARK(BM_IncompatibleStringWithInteger);

void BM_CompatibleListOfIntegers(benchmark::State& state) {
    // Each side comes from a build call of its own, so the benchmark does not itself pass one
    // pointer as both candidate and required.
    const Spec candidate = listOf(SpecificationForBase<int>::get());
    const Spec required = listOf(SpecificationForBase<int>::get());
    checkCompatibility(state, *candidate, *required);
}
BENCHMARK(BM_CompatibleListOfIntegers);

void BM_CompatibleNestedMap(benchmark::State& state) {
    // Each side holds six specifications: the outer map, its text key, the list, the inner map,
    // and that map's integer key and text value. A full comparison has to descend four levels,
    // from map to list to map to leaf.
    const Spec candidate = mapOf(utf8(), listOf(mapOf(SpecificationForBase<int>::get(), utf8())));
    const Spec required = mapOf(utf8(), listOf(mapOf(SpecificationForBase<int>::get(), utf8())));
    checkCompatibility(state, *candidate, *required);
}
BENCHMARK(BM_CompatibleNestedMap);

void BM_CompatibleObjectWithoutRequiredClass(benchmark::State& state) {
    // No class is set, and the level is Compare where the other specifications built here use
    // Access.
    const Spec candidate = DataSpecificationBuilder<8192>().build(DataSpecificationLevel::Compare);
    checkCompatibility(state, *candidate, *SpecificationForBase<Object>::get());
}
BENCHMARK(BM_CompatibleObjectWithoutRequiredClass);

void BM_CompatibleObjectOfSubclass(benchmark::State& state) {
    auto* provider = vela::schema_provider::SchemaProvider::transientProvider();
    Class animal = ClassBuilder("bench.Animal").addAttribute("legs", SpecificationForBase<int>::get()).build();
    // Dog names its superclass by text and not by handle, so Animal is activated before Dog is
    // built, for the name to be there to find.
    provider->activateClass(animal);
    Class dog = ClassBuilder("bench.Dog").setSuperclass("bench.Animal").build();
    provider->activateClass(dog);
    const Spec dogs = DataSpecificationBuilder<8192>().setClass(dog).build(Access);
    const Spec animals = DataSpecificationBuilder<8192>().setClass(animal).build(Access);
    // The direction matters: the subclass is the candidate and the superclass is what is required,
    // as when a Dog is assigned to a place that takes an Animal.
    checkCompatibility(state, *dogs, *animals);
}
BENCHMARK(BM_CompatibleObjectOfSubclass);

}  // namespace
