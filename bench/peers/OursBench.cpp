// Our contender: transient objects of a class Person made at run time,
// attributes written and read by name and through Attribute handles, and
// transient lists and sets of Int32.
#include <boost/intrusive_ptr.hpp>

#include "Peers.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Set.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Access = details::ValueAccess;
using SpecPtr = boost::intrusive_ptr<DataSpecification>;

namespace {

using peers::Field;

SpecPtr listOf(DataSpecification* element) {
    return DataSpecificationBuilder<16384>().setElementSpecification(SpecPtr(element)).build(DataSpecificationLevel::Access);
}

SpecPtr specificationOf(Field kind) {
    switch (kind) {
        case Field::Int64: return SpecificationForBase<long long>::get();
        case Field::Int32: return SpecificationForBase<int>::get();
        case Field::Float64: return SpecificationForBase<double>::get();
        case Field::Boolean: return SpecificationForBase<bool>::get();
        case Field::Int16: return SpecificationForBase<short>::get();
        case Field::Float32: return SpecificationForBase<float>::get();
        case Field::UInt32: return SpecificationForBase<unsigned int>::get();
        case Field::Int8: return SpecificationForBase<signed char>::get();
        case Field::Int32List: return listOf(SpecificationForBase<int>::get());
    }
    return nullptr;
}

const Class& person() {
    static const Class theClass = [] {
        ClassBuilder builder("peers.Person");
        for (const peers::FieldInfo& field : peers::personFields())
            builder.addAttribute(field.name, specificationOf(field.kind));
        Class built = builder.build();
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(built);
        return built;
    }();
    return theClass;
}

// Writes `value` into the bound Variable in the field's own type; a list
// gets two elements.
void write(Variable&& slot, Field kind, std::int64_t value) {
    switch (kind) {
        case Field::Int64: Access::set<long long>(slot, value); break;
        case Field::Int32: Access::set<int>(slot, static_cast<int>(value)); break;
        case Field::Float64: Access::set<double>(slot, static_cast<double>(value)); break;
        case Field::Boolean: Access::set<bool>(slot, (value & 1) != 0); break;
        case Field::Int16: Access::set<short>(slot, static_cast<short>(value)); break;
        case Field::Float32: Access::set<float>(slot, static_cast<float>(value)); break;
        case Field::UInt32: Access::set<unsigned int>(slot, static_cast<unsigned int>(value)); break;
        case Field::Int8: Access::set<signed char>(slot, static_cast<signed char>(value)); break;
        case Field::Int32List: {
            List list = Access::get<List>(slot);
            Variable element;
            Access::set<int>(element, static_cast<int>(value));
            list.append(element);
            Access::set<int>(element, static_cast<int>(value + 1));
            list.append(element);
            break;
        }
    }
}

// The field as a number, whatever its type; a list gives the sum of its
// elements.
double read(const Variable& slot, Field kind) {
    switch (kind) {
        case Field::Int64: return static_cast<double>(Access::get<long long>(slot));
        case Field::Int32: return Access::get<int>(slot);
        case Field::Float64: return Access::get<double>(slot);
        case Field::Boolean: return Access::get<bool>(slot) ? 1 : 0;
        case Field::Int16: return Access::get<short>(slot);
        case Field::Float32: return Access::get<float>(slot);
        case Field::UInt32: return Access::get<unsigned int>(slot);
        case Field::Int8: return Access::get<signed char>(slot);
        case Field::Int32List: {
            List list = Access::get<List>(slot);
            Variable element;
            double sum = 0;
            for (unsigned long long i = 0; i < list.size(); ++i) {
                list.elementAt(i, element);
                sum += Access::get<int>(element);
            }
            return sum;
        }
    }
    return 0;
}

void makePeople(std::vector<Object>& people, std::size_t count) {
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    for (std::size_t i = 0; i < count; ++i) {
        Object object = createTransientObject(person());
        for (std::size_t f = 0; f < fields.size(); ++f)
            write(object.attributeValue(fields[f].name), fields[f].kind, peers::valueFor(i, f));
        people.push_back(std::move(object));
    }
}

void createAndWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    person();
    std::vector<Object> people;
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
    std::vector<Object> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    for (auto _ : state) {
        double sum = 0;
        for (Object& object : people)
            for (const peers::FieldInfo& field : fields) sum += read(object.attributeValue(field.name), field.kind);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readByHandle(benchmark::State& state) {
    std::vector<Object> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    std::vector<Attribute> handles;
    for (const peers::FieldInfo& field : fields) handles.push_back(person().lookupAttribute(field.name));
    Variable slot;
    for (auto _ : state) {
        double sum = 0;
        for (Object& object : people)
            for (std::size_t f = 0; f < fields.size(); ++f) {
                object.attributeValue(handles[f], slot);
                sum += read(slot, fields[f].kind);
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void memory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    person();
    std::vector<Object> people;
    people.reserve(count);
    peers::measureMemory(state, [&] { makePeople(people, count); }, [&] { people.clear(); });
}

SpecPtr int32() { return SpecPtr(SpecificationForBase<int>::get()); }

SpecPtr setOfInt32() {
    static const SpecPtr spec =
        DataSpecificationBuilder<32768>().setElementSpecification(int32()).build(DataSpecificationLevel::Access);
    return spec;
}

Variable integer(int value) {
    Variable v;
    Access::set<int>(v, value);
    return v;
}

void setAdd(benchmark::State& state) {
    std::vector<Variable> values;
    for (int i : peers::scattered(static_cast<int>(state.range(0)))) values.push_back(integer(i));
    for (auto _ : state) {
        Set set = createSet(setOfInt32());
        for (const Variable& value : values) set.add(value);
        benchmark::DoNotOptimize(set.size());
        state.PauseTiming();
        set = Set();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void setContains(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Set set = createSet(setOfInt32());
    for (int i = 0; i < count; ++i) set.add(integer(i));
    std::vector<Variable> probes;
    for (int i : peers::scattered(count)) probes.push_back(integer(i));
    for (auto _ : state) {
        int found = 0;
        for (const Variable& probe : probes) found += set.contains(probe) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void listAppend(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const SpecPtr spec = listOf(SpecificationForBase<int>::get());
    Variable value;
    for (auto _ : state) {
        List list = createList(spec);
        for (int i = 0; i < count; ++i) {
            Access::set<int>(value, i);
            list.append(value);
        }
        benchmark::DoNotOptimize(list.size());
        state.PauseTiming();
        list = List();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void listRead(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    List list = createList(listOf(SpecificationForBase<int>::get()));
    for (int i = 0; i < count; ++i) list.append(integer(i));
    const std::vector<int> order = peers::scattered(count);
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

void registerAll() {
    peers::add("W1", "ours", createAndWrite);
    peers::add("W2a", "ours", readByName);
    peers::add("W2b", "ours", readByHandle);
    peers::add("W4-set-add", "ours", setAdd);
    peers::add("W4-set-contains", "ours", setContains);
    peers::add("W4-list-append", "ours", listAppend);
    peers::add("W4-list-read", "ours", listRead);
    peers::add("W5", "ours", memory);
}

const peers::Registrar registrar(registerAll);

}  // namespace
