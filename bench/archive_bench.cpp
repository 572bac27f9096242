// Text archives of Variables: writing and reading back a list of 32-bit
// integers at 10^2, 10^3 and 10^4 elements in the compact layout, and a
// specification record on its own; reading a list of objects whose every
// class is a class object of its own in the archive (as a hostile archive
// may write them).
//
// Each benchmark reports elements per second; the cost of one element
// should stay flat across the sizes (the reader trusts a count only as far
// as the elements that follow, so it grows the list one element at a time
// without reserving).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/serialization/SerializeVariable.h"
#include "vela/data/serialization/DataSpecificationRecord.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Access = details::ValueAccess;
using SpecPtr = boost::intrusive_ptr<DataSpecification>;

namespace {

SpecPtr listOfInt32() {
    static const SpecPtr spec = DataSpecificationBuilder<16384>()
                                    .setElementSpecification(SpecificationForBase<int>::get())
                                    .build(DataSpecificationLevel::Access);
    return spec;
}

Variable listOf(long count) {
    List list = createList(listOfInt32());
    Variable element;
    for (long i = 0; i < count; ++i) {
        Access::set<int>(element, static_cast<int>(i * 7919));
        list.append(element);
    }
    Variable value;
    Access::setVariable(value, nullptr, nullptr, static_cast<const Accessor&>(list).adaptor());
    return value;
}

void BM_SerializeList(benchmark::State& state) {
    Variable value = listOf(state.range(0));
    for (auto _ : state) {
        std::stringstream text;
        SerializeVariable(value, text, false, false, false, 0);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SerializeList)->Arg(100)->Arg(1000)->Arg(10000);

void BM_DeserializeList(benchmark::State& state) {
    std::stringstream written;
    Variable value = listOf(state.range(0));
    SerializeVariable(value, written, false, false, false, 0);
    const std::string text = written.str();
    for (auto _ : state) {
        std::stringstream stream(text);
        Variable back;
        DeserializeVariable(stream, back, false, 0);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeserializeList)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SpecificationRecordRoundTrip(benchmark::State& state) {
    SpecPtr spec = DataSpecificationBuilder<16384>().setElementSpecification(listOfInt32()).build(
        DataSpecificationLevel::Access);
    for (auto _ : state) {
        SpecPtr back = serialization::specificationRecordFromString(serialization::specificationRecordToString(spec.get()));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SpecificationRecordRoundTrip);

// Every element names its class through a new class object, so the reader
// owns one class handle per element; the cost of one element must stay flat.
void BM_DeserializeObjectsWithClassObjectsOfTheirOwn(benchmark::State& state) {
    static const Class theClass = [] {
        ClassBuilder builder("archiveBench.Element");
        builder.addAttribute("a", SpecificationForBase<int>::get());
        Class built = builder.build();
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(built);
        return built;
    }();
    const std::string number = std::to_string(theClass.classNumber());
    std::string text = "16384 16384 0 0 1 0 0  8192 0 0 1 " + number + " " + std::to_string(state.range(0));
    for (long k = 0; k < state.range(0); ++k) text += " 8192 1 0 " + std::to_string(k) + " " + number + " 4 1 4 1";
    for (auto _ : state) {
        std::stringstream stream(text);
        Variable back;
        DeserializeVariable(stream, back, false, 0);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeserializeObjectsWithClassObjectsOfTheirOwn)->Arg(1000)->Arg(10000)->Arg(40000);

}  // namespace
