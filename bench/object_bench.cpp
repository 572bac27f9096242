// Objects on the hot path: creating objects of a class of ten attributes,
// and writing and reading one attribute by name (Object::attributeValue)
// and by Attribute handle, over 10^3, 10^4 and 10^5 live objects. The cost
// per object should not grow with the number of objects: each object keeps
// its values to itself, and only creation and destruction touch the
// process-wide table of live objects.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Access = details::ValueAccess;

namespace {

// One activated class of ten Int32 attributes "a0" ... "a9", made once.
const Class& tenAttributeClass() {
    static const Class theClass = [] {
        const boost::intrusive_ptr<DataSpecification> int32 = DataSpecificationBuilder<4>()
                                                                   .setEncoding(IntegerEncoding::Signed)
                                                                   .setStorage(IntegerStorage::Bits32)
                                                                   .build(DataSpecificationLevel::Access);
        ClassBuilder builder("bench.TenAttributes");
        for (int i = 0; i < 10; ++i) builder.addAttribute(("a" + std::to_string(i)).c_str(), int32);
        Class built = builder.build();
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(built);
        return built;
    }();
    return theClass;
}

std::vector<Object> makeObjects(std::size_t count, bool persistent) {
    std::vector<Object> objects;
    objects.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        objects.push_back(persistent ? createPersistentObject(tenAttributeClass())
                                     : createTransientObject(tenAttributeClass()));
    return objects;
}

const std::vector<std::int64_t> Sizes = {1000, 10000, 100000};

void BM_CreateTransientObjects(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    tenAttributeClass();
    for (auto _ : state) {
        std::vector<Object> objects = makeObjects(count, false);
        benchmark::DoNotOptimize(objects.data());
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateTransientObjects)->ArgsProduct({Sizes})->Unit(benchmark::kMicrosecond);

// One write and one read of attribute "a5" of each of the objects, by name.
void writeAndReadByName(benchmark::State& state, bool persistent) {
    std::vector<Object> objects = makeObjects(static_cast<std::size_t>(state.range(0)), persistent);
    int value = 0;
    for (auto _ : state) {
        for (Object& object : objects) {
            Variable slot = object.attributeValue("a5");
            Access::set<int>(slot, ++value);
            benchmark::DoNotOptimize(Access::get<int>(object.attributeValue("a5")));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteReadTransientByName(benchmark::State& state) { writeAndReadByName(state, false); }
BENCHMARK(BM_WriteReadTransientByName)->ArgsProduct({Sizes})->Unit(benchmark::kMicrosecond);

// The same through the Attribute handle, looked up once.
void BM_WriteReadTransientByAttribute(benchmark::State& state) {
    std::vector<Object> objects = makeObjects(static_cast<std::size_t>(state.range(0)), false);
    const Attribute attribute = tenAttributeClass().lookupAttribute("a5");
    int value = 0;
    Variable slot;
    for (auto _ : state) {
        for (Object& object : objects) {
            object.attributeValue(attribute, slot);
            Access::set<int>(slot, ++value);
            object.attributeValue(attribute, slot);
            benchmark::DoNotOptimize(Access::get<int>(slot));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteReadTransientByAttribute)->ArgsProduct({Sizes})->Unit(benchmark::kMicrosecond);

// Objects of the stand-in persistent store: every access opens the object
// through its attribute, and every write announces the change events.
void BM_WriteReadPersistentByName(benchmark::State& state) { writeAndReadByName(state, true); }
BENCHMARK(BM_WriteReadPersistentByName)->ArgsProduct({Sizes})->Unit(benchmark::kMicrosecond);

}  // namespace
