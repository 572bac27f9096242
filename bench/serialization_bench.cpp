// JSON and NQ text of 10^4 objects of a class of ten attributes (numbers,
// strings, a date, a list of numbers), compact and indented, in bytes per second,
// beside nlohmann's json dump() and RapidJSON's Writer writing the same
// values in the same run.
//
// nlohmann and RapidJSON write from values already in their own form (a
// json document, plain C++ structs); toJSON walks the objects through the
// visitor and reads every attribute through its Variable, which is the cost
// a client pays for values whose type is known only at run time.
//
// BM_ByteByByte writes a text of the same bytes through the encoder one
// virtual encode(os, char) per byte, as a writer without runs would: the
// price of the writing alone, which the runs of the nesting writer save.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>
#include <nlohmann/json.hpp>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DateTimeText.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/serialization/JsonEncoder.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Access = details::ValueAccess;
using Spec = boost::intrusive_ptr<DataSpecification>;

namespace {

// Each timed pass below goes over all of these objects, so the results are shown in milliseconds
// per pass.
constexpr int ObjectCount = 10000;

// The values of one object, in plain C++.
struct Record {
    long long id;
    int age;
    double score;
    std::string name;
    std::string email;
    bool active;
    short level;
    double weight;
    Date born;
    std::vector<double> readings;
};

// The values depend on `i` alone, so every writer gets the same ones in every run. For i = 61: id
// 1000061, age 21, score 44.591, active false (61 % 3 is 1), level 5, weight 55.5 + 21 * 1.25 =
// 81.75, born 1951-02-06, readings 30.5, 16.25, 3.0 and 0.061. The day stays within 1 to 28, so it
// exists in every month, February included.
Record recordNumber(int i) {
    return Record{1000000LL + i,
                  20 + i % 60,
                  i * 0.731,
                  "Person number " + std::to_string(i),
                  "person." + std::to_string(i) + "@example.org",
                  i % 3 == 0,
                  static_cast<short>(i % 7),
                  55.5 + (i % 40) * 1.25,
                  Date(1950 + i % 60, 1 + i % 12, 1 + i % 28),
                  {i * 0.5, i * 0.25 + 1, 3.0, 1e-3 * i}};
}

// Built and activated once, at the first call; later calls return the same Class.
const Class& benchClass() {
    static const Class theClass = [] {
        const Spec readings = DataSpecificationBuilder<16384>()
                                  .setElementSpecification(SpecificationForBase<double>::get())
                                  .build(DataSpecificationLevel::Access);
        // One specification serves both string attributes, `name` and `email`.
        const Spec text = DataSpecificationBuilder<16>()
                              .setEncoding(StringEncoding::Utf8)
                              .setStorage(StringStorage::Variable)
                              .build(DataSpecificationLevel::Access);
        // objects() finds the attributes by these names, and writes most of them with the C++ type
        // of the Record field. A change of name or type here has to be made there and in Record
        // too.
        Class built = ClassBuilder("bench.Serialized")
                          .addAttribute("id", SpecificationForBase<long long>::get())
                          .addAttribute("age", SpecificationForBase<int>::get())
                          .addAttribute("score", SpecificationForBase<double>::get())
                          .addAttribute("name", text)
                          .addAttribute("email", text)
                          .addAttribute("active", SpecificationForBase<bool>::get())
                          .addAttribute("level", SpecificationForBase<short>::get())
                          .addAttribute("weight", SpecificationForBase<double>::get())
                          .addAttribute("born", SpecificationForBase<Date>::get())
                          .addAttribute("readings", readings)
                          .build();
        // Activation comes before the class is handed out, so createTransientObject only ever
        // receives an activated class.
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(built);
        return built;
    }();
    return theClass;
}

template <class T>
void write(Variable target, const T& value) {
    // T is deduced from the Record field, so the field's type chooses the setter: `level` goes
    // through set<short>, `id` through set<long long>. `target` is a copy of the Variable but
    // still bound to the attribute, so the write reaches the object.
    Access::set<T>(target, value);
}

// The same objects in the forms the writers need. Index i means the same object in all four
// members, because objects() appends to each of them once per turn of its loop.
struct Objects {
    std::vector<Record> records;
    std::vector<Object> objects;
    std::vector<Variable> values;
    nlohmann::json document = nlohmann::json::array();
};

// Everything is built at the first call, whichever benchmark makes it. The benchmarks therefore
// call this before their timed loop; inside it, the first pass would include the building.
const Objects& objects() {
    static const Objects all = [] {
        Objects made;
        for (int i = 0; i < ObjectCount; ++i) {
            const Record r = recordNumber(i);
            Object o = createTransientObject(benchClass());
            write(o.attributeValue("id"), r.id);
            write(o.attributeValue("age"), r.age);
            write(o.attributeValue("score"), r.score);
            // The strings are filled in place through their accessor. No length is passed, so the
            // text must not contain a zero character.
            Access::get<Utf8String>(o.attributeValue("name")).set(r.name.c_str());
            Access::get<Utf8String>(o.attributeValue("email")).set(r.email.c_str());
            write(o.attributeValue("active"), r.active);
            write(o.attributeValue("level"), r.level);
            write(o.attributeValue("weight"), r.weight);
            write(o.attributeValue("born"), r.born);
            List readings = Access::get<List>(o.attributeValue("readings"));
            for (double reading : r.readings) {
                // A new Variable for each reading, so that setting the next one cannot touch an
                // element already appended.
                Variable element;
                Access::set<double>(element, reading);
                readings.append(element);
            }
            Variable held;
            // toJSON and toNQ are called on a Variable, so the object's adaptor is wrapped in one
            // here, outside the timing.
            Access::setVariable(held, nullptr, nullptr, o.adaptor());
            made.values.push_back(held);
            made.objects.push_back(o);
            made.records.push_back(r);
            // Each inner pair starts with a string, so the json constructor makes an object of the
            // list and not an array of arrays. It keeps its keys sorted: dump() starts with
            // `active`, not `id`, though the members are the same. The date goes in as text, since
            // JSON has no date type.
            made.document.push_back({{"id", r.id},
                                     {"age", r.age},
                                     {"score", r.score},
                                     {"name", r.name},
                                     {"email", r.email},
                                     {"active", r.active},
                                     {"level", r.level},
                                     {"weight", r.weight},
                                     {"born", toText(r.born)},
                                     {"readings", r.readings}});
        }
        return made;
    }();
    return all;
}

// toJSON or toNQ of every object into one stream, with the flag word.
template <bool Json>
void writeAll(benchmark::State& state, bool indented) {
    const Objects& all = objects();
    // Summed over all passes, because SetBytesProcessed expects the total of the run and divides
    // by the time itself.
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new stream for each pass, so the text does not pile up and every pass pays for the
        // growth of the buffer.
        std::ostringstream out;
        for (const Variable& v : all.values) {
            if (Json)
                v.toJSON(out, indented, false, 0, nullptr);
            else
                v.toNQ(out, indented, false, 0, nullptr);
        }
        // str() copies the whole text within the timed loop. The other benchmarks do the same, so
        // this cost falls on all of them.
        bytes += out.str().size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_ToJson(benchmark::State& state) { writeAll<true>(state, state.range(0) != 0); }
void BM_ToNq(benchmark::State& state) { writeAll<false>(state, state.range(0) != 0); }
// Argument 0 runs the compact form and 1 the indented one.
BENCHMARK(BM_ToJson)->Arg(0)->Arg(1)->ArgNames({"indented"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToNq)->Arg(0)->Arg(1)->ArgNames({"indented"})->Unit(benchmark::kMillisecond);

void BM_NlohmannDump(benchmark::State& state) {
    const nlohmann::json& document = objects().document;
    const bool indented = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        // dump(1, '\t') indents by one tab per level, and dump() puts the object on one line.
        // Objects are dumped one at a time, so the brackets of the surrounding array are not
        // written.
        for (const nlohmann::json& object : document) out << (indented ? object.dump(1, '\t') : object.dump());
        bytes += out.str().size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_NlohmannDump)->Arg(0)->Arg(1)->ArgNames({"indented"})->Unit(benchmark::kMillisecond);

template <class Writer>
void writeRecord(Writer& writer, const Record& r) {
    // writeText returns the length, which String() receives below, so the buffer needs no closing
    // zero.
    char born[DateTimeTextCapacity];
    const std::size_t bornLength = writeText(r.born, born);
    writer.StartObject();
    writer.Key("id");
    writer.Int64(r.id);
    writer.Key("age");
    writer.Int(r.age);
    writer.Key("score");
    // By default RapidJSON refuses NaN and infinity and writes nothing for them; recordNumber
    // makes finite values only.
    writer.Double(r.score);
    writer.Key("name");
    writer.String(r.name.data(), static_cast<rapidjson::SizeType>(r.name.size()));
    writer.Key("email");
    writer.String(r.email.data(), static_cast<rapidjson::SizeType>(r.email.size()));
    writer.Key("active");
    writer.Bool(r.active);
    writer.Key("level");
    writer.Int(r.level);
    writer.Key("weight");
    writer.Double(r.weight);
    writer.Key("born");
    writer.String(born, static_cast<rapidjson::SizeType>(bornLength));
    writer.Key("readings");
    writer.StartArray();
    for (double reading : r.readings) writer.Double(reading);
    writer.EndArray();
    writer.EndObject();
}

void BM_RapidJsonWriter(benchmark::State& state) {
    const std::vector<Record>& records = objects().records;
    const bool indented = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        for (const Record& r : records) {
            // A RapidJSON writer takes one root value, so each record gets its own buffer and
            // writer.
            rapidjson::StringBuffer buffer;
            if (indented) {
                // PrettyWriter hides the methods of Writer instead of overriding them, so
                // writeRecord must be given the exact type; through a reference to Writer the
                // indentation would be lost.
                rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
                // One tab per level, as in the nlohmann benchmark, in place of the default four
                // spaces.
                writer.SetIndent('\t', 1);
                writeRecord(writer, r);
            } else {
                rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                writeRecord(writer, r);
            }
            out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
        }
        bytes += out.str().size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RapidJsonWriter)->Arg(0)->Arg(1)->ArgNames({"indented"})->Unit(benchmark::kMillisecond);

// The compact JSON of all objects, written again one encode call per byte.
void BM_ByteByByte(benchmark::State& state) {
    std::ostringstream text;
    // Made before the timed loop, so only the encode calls and the stream are measured.
    for (const Variable& v : objects().values) v.toJSON(text, false, false, 0, nullptr);
    // Without its quotation marks, the only bytes of this text that the
    // encoder escapes: every byte goes out unchanged, and the cost measured
    // is that of the calls.
    std::string document = text.str();
    // remove() moves the kept characters forward and erase() cuts off the rest: `"age":20` becomes
    // `age:20`. The text is thus shorter than the one BM_ToJson writes, and the rate is taken from
    // the bytes really written.
    document.erase(std::remove(document.begin(), document.end(), '"'), document.end());
    const vela::data::serialization::Encoder& encoder = vela::data::serialization::JsonEncoder::instance();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        for (char c : document) encoder.encode(out, c);
        bytes += out.str().size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ByteByByte)->Unit(benchmark::kMillisecond);

}  // namespace
