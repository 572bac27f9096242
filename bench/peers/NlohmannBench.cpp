// nlohmann's json as the peer: each Person is a json object whose members are
// written and read by name (it has no handle to a member found once), the
// address a nested object, the tags an array; JSON written with dump() and
// read with parse(). Birth and balance are strings holding the same texts.
#include <nlohmann/json.hpp>

#include "Peers.h"

using nlohmann::json;

namespace {

// Appends to the vector without clearing it, so callers pass an empty one to end up with exactly
// count objects. The source values are held by reference and their texts are copied into each json
// object.
void makePeople(std::vector<json>& people, std::size_t count) {
    const std::vector<peers::PersonValues>& values = peers::people(count);
    for (std::size_t i = 0; i < count; ++i) {
        const peers::PersonValues& p = values[i];
        json o = json::object();
        o["id"] = p.id;
        o["name"] = p.name;
        o["email"] = p.email;
        o["age"] = p.age;
        o["score"] = p.score;
        o["flag"] = p.flag;
        o["birth"] = p.birth;
        o["balance"] = p.balance;
        // Naming a missing member inserts it as null, and the first push_back turns that null into
        // an array. A person without tags would keep the null, which the loop in readByName passes
        // over like an empty array.
        json& tags = o["tags"];
        for (const std::string& tag : p.tags) tags.push_back(tag);
        // The null inserted here becomes a nested object when its first member is named below.
        json& home = o["address"];
        home["street"] = p.street;
        home["city"] = p.city;
        // Moving hands over the finished tree; a copy would duplicate every member and add that to
        // the measured time.
        people.push_back(std::move(o));
    }
}

// get_ref gives a reference to the stored string, so reading a length copies no text; it throws if
// the member is not a string.
double textLength(const json& member) { return static_cast<double>(member.get_ref<const std::string&>().size()); }

void createAndWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // The result is ignored: the call is made so that the source values are asked for once before
    // timing starts.
    peers::people(count);
    std::vector<json> people;
    // Space is reserved up front so that the vector does not reallocate while being timed. Since
    // clear() keeps the capacity, this holds for every iteration.
    people.reserve(count);
    for (auto _ : state) {
        makePeople(people, count);
        benchmark::DoNotOptimize(people.data());
        state.PauseTiming();
        // Clearing empties the vector for the next makePeople, which only appends. The timer is
        // paused so that destroying the trees is not counted as creation.
        people.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readByName(benchmark::State& state) {
    std::vector<json> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Every member feeds one sum, numbers by value and texts by length, so none of the lookups
        // can be dropped as unused.
        double sum = 0;
        for (const json& o : people) {
            // On a const object at() throws for a missing name, whereas operator[] requires the
            // member to exist.
            sum += static_cast<double>(o.at("id").get<std::int64_t>());
            sum += textLength(o.at("name"));
            sum += textLength(o.at("email"));
            sum += o.at("age").get<std::int32_t>();
            sum += o.at("score").get<double>();
            sum += o.at("flag").get<bool>() ? 1 : 0;
            sum += textLength(o.at("birth"));
            sum += textLength(o.at("balance"));
            for (const json& tag : o.at("tags")) sum += textLength(tag);
            const json& home = o.at("address");
            sum += textLength(home.at("street"));
            sum += textLength(home.at("city"));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Appends to the buffer and leaves what is already there. The comma goes before each object but
// the first, so no people give [] and two give [a,b].
void writeAll(const std::vector<json>& people, std::string& buffer) {
    buffer += '[';
    bool first = true;
    for (const json& o : people) {
        if (!first) buffer += ',';
        first = false;
        buffer += o.dump();
    }
    buffer += ']';
}

void writeJson(benchmark::State& state) {
    std::vector<json> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    peers::measureJson(state, [&](std::string& buffer) { writeAll(people, buffer); });
}

// W6: the JSON of W3 parsed into one json array of objects.
void readJson(benchmark::State& state) {
    std::vector<json> written;
    makePeople(written, static_cast<std::size_t>(state.range(0)));
    std::string text;
    writeAll(written, text);
    for (auto _ : state) {
        json parsed = json::parse(text);
        benchmark::DoNotOptimize(parsed.size());
        state.PauseTiming();
        // The assignment frees the parsed tree while the timer is paused; left to the end of the
        // scope, its destruction would be timed.
        parsed = json();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // The average includes the brackets and commas of the array, not just the objects themselves.
    state.counters["json_bytes_per_object"] = static_cast<double>(text.size()) / static_cast<double>(state.range(0));
}

void memory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // The source values and the vector's own buffer are obtained before the measurement, so that
    // the first lambda mainly allocates the json objects. The second destroys them but keeps the
    // vector's capacity.
    peers::people(count);
    std::vector<json> people;
    people.reserve(count);
    peers::measureMemory(state, [&] { makePeople(people, count); }, [&] { people.clear(); });
}

void registerAll() {
    peers::add("W1", "nlohmann", createAndWrite);
    peers::add("W2a", "nlohmann", readByName);
    peers::add("W3", "nlohmann", writeJson);
    peers::add("W5", "nlohmann", memory);
    peers::add("W6", "nlohmann", readJson);
}

// Constructing this object during static initialization hands over registerAll, so no other code
// has to name the functions of this file.
const peers::Registrar registrar(registerAll);

}  // namespace
