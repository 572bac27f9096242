// nlohmann's json as the peer: each Person is a json object whose members are
// written and read by name (it has no handle to a member found once).
#include <nlohmann/json.hpp>

#include "Peers.h"

using nlohmann::json;

namespace {

using peers::Field;

void write(json& member, Field kind, std::int64_t value) {
    switch (kind) {
        case Field::Int64: member = value; break;
        case Field::Int32: member = static_cast<std::int32_t>(value); break;
        case Field::Float64: member = static_cast<double>(value); break;
        case Field::Boolean: member = (value & 1) != 0; break;
        case Field::Int16: member = static_cast<std::int16_t>(value); break;
        case Field::Float32: member = static_cast<float>(value); break;
        case Field::UInt32: member = static_cast<std::uint32_t>(value); break;
        case Field::Int8: member = static_cast<std::int8_t>(value); break;
        case Field::Int32List:
            member.push_back(static_cast<std::int32_t>(value));
            member.push_back(static_cast<std::int32_t>(value + 1));
            break;
    }
}

double read(const json& member, Field kind) {
    switch (kind) {
        case Field::Int64: return static_cast<double>(member.get<std::int64_t>());
        case Field::Int32: return member.get<std::int32_t>();
        case Field::Float64: return member.get<double>();
        case Field::Boolean: return member.get<bool>() ? 1 : 0;
        case Field::Int16: return member.get<std::int16_t>();
        case Field::Float32: return member.get<float>();
        case Field::UInt32: return member.get<std::uint32_t>();
        case Field::Int8: return member.get<std::int8_t>();
        case Field::Int32List: {
            double sum = 0;
            for (const json& element : member) sum += element.get<std::int32_t>();
            return sum;
        }
    }
    return 0;
}

void makePeople(std::vector<json>& people, std::size_t count) {
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    for (std::size_t i = 0; i < count; ++i) {
        json object = json::object();
        for (std::size_t f = 0; f < fields.size(); ++f) write(object[fields[f].name], fields[f].kind, peers::valueFor(i, f));
        people.push_back(std::move(object));
    }
}

void createAndWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<json> people;
    people.reserve(count);
    for (auto _ : state) {
        makePeople(people, count);
        benchmark::DoNotOptimize(people.data());
        state.PauseTiming();
        people.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readByName(benchmark::State& state) {
    std::vector<json> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    for (auto _ : state) {
        double sum = 0;
        for (const json& object : people)
            for (const peers::FieldInfo& field : fields) sum += read(object.at(field.name), field.kind);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void memory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<json> people;
    people.reserve(count);
    peers::measureMemory(state, [&] { makePeople(people, count); }, [&] { people.clear(); });
}

void registerAll() {
    peers::add("W1", "nlohmann", createAndWrite);
    peers::add("W2a", "nlohmann", readByName);
    peers::add("W5", "nlohmann", memory);
}

const peers::Registrar registrar(registerAll);

}  // namespace
