// RapidJSON as the speed mark of JSON text: a Document holding every Person
// (an array of objects made before timing) written with its Writer (W3), and
// the same text read back with Document::Parse (W6), the floor of reading.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Peers.h"

namespace {

// Passing the allocator makes RapidJSON copy the characters into the document's memory, so the
// value does not depend on `value` living on. The explicit size keeps zero bytes inside the text.
rapidjson::Value text(const std::string& value, rapidjson::Document::AllocatorType& allocator) {
    return rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator);
}

// Every nested value must use this document's allocator, since the finished tree is owned and
// freed as one.
void makeDocument(rapidjson::Document& document, std::size_t count) {
    auto& allocator = document.GetAllocator();
    document.SetArray();
    for (const peers::PersonValues& p : peers::people(count)) {
        rapidjson::Value o(rapidjson::kObjectType);
        // The cast selects the 64-bit constructor whatever integer type the id has. The member
        // names are literals, which are referenced and not copied.
        o.AddMember("id", rapidjson::Value(static_cast<int64_t>(p.id)), allocator);
        o.AddMember("name", text(p.name, allocator), allocator);
        o.AddMember("email", text(p.email, allocator), allocator);
        o.AddMember("age", rapidjson::Value(p.age), allocator);
        o.AddMember("score", rapidjson::Value(p.score), allocator);
        o.AddMember("flag", rapidjson::Value(p.flag), allocator);
        o.AddMember("birth", text(p.birth, allocator), allocator);
        o.AddMember("balance", text(p.balance, allocator), allocator);
        rapidjson::Value tags(rapidjson::kArrayType);
        for (const std::string& tag : p.tags) tags.PushBack(text(tag, allocator), allocator);
        // AddMember moves its value: `tags` is null afterwards, so it has to be filled before this
        // line. The same holds for `home` below and for `o` in PushBack.
        o.AddMember("tags", tags, allocator);
        rapidjson::Value home(rapidjson::kObjectType);
        home.AddMember("street", text(p.street, allocator), allocator);
        home.AddMember("city", text(p.city, allocator), allocator);
        o.AddMember("address", home, allocator);
        document.PushBack(o, allocator);
    }
}

void writeAll(const rapidjson::Document& document, std::string& buffer) {
    // A new buffer for each call, copied into `buffer` at the end, so the measured writing
    // includes its growth and that copy.
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    document.Accept(writer);
    buffer.append(out.GetString(), out.GetSize());
}

void writeJson(benchmark::State& state) {
    rapidjson::Document document;
    makeDocument(document, static_cast<std::size_t>(state.range(0)));
    peers::measureJson(state, [&](std::string& buffer) { writeAll(document, buffer); });
}

void readJson(benchmark::State& state) {
    rapidjson::Document written;
    makeDocument(written, static_cast<std::size_t>(state.range(0)));
    std::string json;
    writeAll(written, json);
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(json.c_str(), json.size());
        // The parse error is tested first because Size() is valid only on an array, which a failed
        // parse does not leave.
        if (document.HasParseError() || document.Size() != static_cast<rapidjson::SizeType>(state.range(0))) {
            state.SkipWithError("Document::Parse failed");
            return;
        }
        benchmark::DoNotOptimize(document.Size());
        state.PauseTiming();
        // The root lets go of its elements before the allocator frees the memory they lie in. Done
        // here, the release is not timed, and the destructor has little left to do.
        document.SetNull();
        document.GetAllocator().Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
    state.counters["json_bytes_per_object"] = static_cast<double>(json.size()) / static_cast<double>(state.range(0));
}

void registerAll() {
    peers::add("W3", "rapidjson", writeJson);
    peers::add("W6", "rapidjson", readJson);
}

const peers::Registrar registrar(registerAll);

}  // namespace
