// Reading 10^4 Person objects from one JSON array, beside nlohmann's json
// building its tree of the same text and simdjson's DOM parse of it, in the
// same run. The goal: faster than nlohmann's tree, within 3x of simdjson.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/serialization/JsonReader.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;

namespace {

constexpr int People = 10000;

// The library may call a benchmark function several times to settle the iteration count, so the
// class is kept in a static: it is built and activated once, and the returned reference stays
// valid for the rest of the run.
const Class& personClass() {
    static const Class person = [] {
        const auto int32 = DataSpecificationBuilder<4>()
                               .setEncoding(IntegerEncoding::Signed)
                               .setStorage(IntegerStorage::Bits32)
                               .build(DataSpecificationLevel::Access);
        const auto tags = DataSpecificationBuilder<16384>()
                              .setElementSpecification(SpecificationForBase<Utf8String>::get())
                              .build(DataSpecificationLevel::Access);
        Class c = ClassBuilder("bench.JsonReaderPerson")
                      .addAttribute("name", SpecificationForBase<Utf8String>::get())
                      .addAttribute("age", int32)
                      .addAttribute("score", SpecificationForBase<double>::get())
                      .addAttribute("born", SpecificationForBase<Date>::get())
                      .addAttribute("tags", tags)
                      .build();
        // Activation happens inside the initializer, so no caller can get the class before it is
        // active.
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(c);
        return c;
    }();
    return person;
}

// One static text serves the three benchmarks, so they parse the same bytes and their byte rates
// can be compared directly.
const std::string& peopleText() {
    static const std::string text = [] {
        std::string t = "[";
        for (int i = 0; i < People; ++i) {
            if (i) t += ',';
            // For i = 123 this gives the name "Person 123", age 26, score 30.750000 (to_string
            // prints six decimals) and born 1943-07-13. The years run from 1910 to 1999, the
            // months from 01 to 09 and the days from 10 to 19, so each date is valid and has its
            // two-digit parts without any padding code.
            t += "{\"name\":\"Person " + std::to_string(i) + "\",\"age\":" + std::to_string(i % 97) +
                 ",\"score\":" + std::to_string(i * 0.25) + ",\"born\":\"19" + std::to_string(10 + i % 90) +
                 "-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "\",\"tags\":[\"a\",\"b\"]}";
        }
        return t + "]";
    }();
    return text;
}

void BM_ReaderPersons(benchmark::State& state) {
    const Class& person = personClass();
    for (auto _ : state) {
        std::vector<Object> objects = serialization::readJsonObjects(peopleText(), person, false);
        // The vector is destroyed at the end of each iteration, inside the timed part, so
        // releasing the objects counts towards the result. The same holds for the tree in
        // BM_NlohmannParse.
        benchmark::DoNotOptimize(objects.data());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * peopleText().size()));
}

void BM_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(peopleText());
        benchmark::DoNotOptimize(tree.size());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * peopleText().size()));
}

void BM_SimdjsonDomParse(benchmark::State& state) {
    // The parser lives across iterations and reuses its buffers. It also owns the parsed document:
    // root only refers into it and is valid until the next parse.
    simdjson::dom::parser parser;
    // simdjson may read a little beyond the end of its input, so it needs a copy with spare bytes
    // behind the text. The copy is made before the loop and is not timed.
    const simdjson::padded_string padded(peopleText());
    for (auto _ : state) {
        simdjson::dom::element root;
        // The call to get returns an error code that is zero on success, so any other value marks
        // the run as failed and keeps it from being reported as a speed.
        if (parser.parse(padded).get(root)) state.SkipWithError("simdjson refused the text");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * peopleText().size()));
}

BENCHMARK(BM_ReaderPersons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);

}  // namespace
