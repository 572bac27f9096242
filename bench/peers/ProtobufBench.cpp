// Protocol Buffers as the peer: the Person message described at run time (a
// FileDescriptorProto built in code, no generated classes), its messages
// made by a DynamicMessageFactory and written and read through Reflection,
// by field name and through a FieldDescriptor found once. Protocol Buffers
// has no 8- or 16-bit integers: rank and level are int32 fields.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <memory>

#include "Peers.h"

namespace pb = google::protobuf;

namespace {

using peers::Field;

pb::FieldDescriptorProto::Type typeOf(Field kind) {
    switch (kind) {
        case Field::Int64: return pb::FieldDescriptorProto::TYPE_INT64;
        case Field::Int32:
        case Field::Int16:
        case Field::Int8:
        case Field::Int32List: return pb::FieldDescriptorProto::TYPE_INT32;
        case Field::Float64: return pb::FieldDescriptorProto::TYPE_DOUBLE;
        case Field::Boolean: return pb::FieldDescriptorProto::TYPE_BOOL;
        case Field::Float32: return pb::FieldDescriptorProto::TYPE_FLOAT;
        case Field::UInt32: return pb::FieldDescriptorProto::TYPE_UINT32;
    }
    return pb::FieldDescriptorProto::TYPE_INT32;
}

struct Schema {
    pb::DescriptorPool pool;
    const pb::Descriptor* descriptor = nullptr;
    std::unique_ptr<pb::DynamicMessageFactory> factory;
    const pb::Message* prototype = nullptr;

    Schema() {
        pb::FileDescriptorProto file;
        file.set_name("peers_person.proto");
        file.set_package("peers");
        file.set_syntax("proto3");
        pb::DescriptorProto* message = file.add_message_type();
        message->set_name("Person");
        int number = 1;
        for (const peers::FieldInfo& info : peers::personFields()) {
            pb::FieldDescriptorProto* field = message->add_field();
            field->set_name(info.name);
            field->set_number(number++);
            field->set_type(typeOf(info.kind));
            field->set_label(info.kind == Field::Int32List ? pb::FieldDescriptorProto::LABEL_REPEATED
                                                           : pb::FieldDescriptorProto::LABEL_OPTIONAL);
        }
        pool.BuildFile(file);
        descriptor = pool.FindMessageTypeByName("peers.Person");
        factory = std::make_unique<pb::DynamicMessageFactory>(&pool);
        prototype = factory->GetPrototype(descriptor);
    }
};

const Schema& schema() {
    static const Schema made;
    return made;
}

void write(pb::Message* message, const pb::Reflection* reflection, const pb::FieldDescriptor* field, Field kind,
           std::int64_t value) {
    switch (kind) {
        case Field::Int64: reflection->SetInt64(message, field, value); break;
        case Field::Int32:
        case Field::Int16:
        case Field::Int8: reflection->SetInt32(message, field, static_cast<std::int32_t>(value)); break;
        case Field::Float64: reflection->SetDouble(message, field, static_cast<double>(value)); break;
        case Field::Boolean: reflection->SetBool(message, field, (value & 1) != 0); break;
        case Field::Float32: reflection->SetFloat(message, field, static_cast<float>(value)); break;
        case Field::UInt32: reflection->SetUInt32(message, field, static_cast<std::uint32_t>(value)); break;
        case Field::Int32List:
            reflection->AddInt32(message, field, static_cast<std::int32_t>(value));
            reflection->AddInt32(message, field, static_cast<std::int32_t>(value + 1));
            break;
    }
}

double read(const pb::Message& message, const pb::Reflection* reflection, const pb::FieldDescriptor* field,
            Field kind) {
    switch (kind) {
        case Field::Int64: return static_cast<double>(reflection->GetInt64(message, field));
        case Field::Int32:
        case Field::Int16:
        case Field::Int8: return reflection->GetInt32(message, field);
        case Field::Float64: return reflection->GetDouble(message, field);
        case Field::Boolean: return reflection->GetBool(message, field) ? 1 : 0;
        case Field::Float32: return reflection->GetFloat(message, field);
        case Field::UInt32: return reflection->GetUInt32(message, field);
        case Field::Int32List: {
            double sum = 0;
            const int size = reflection->FieldSize(message, field);
            for (int i = 0; i < size; ++i) sum += reflection->GetRepeatedInt32(message, field, i);
            return sum;
        }
    }
    return 0;
}

using People = std::vector<std::unique_ptr<pb::Message>>;

void makePeople(People& people, std::size_t count) {
    const Schema& made = schema();
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<pb::Message> message(made.prototype->New());
        const pb::Reflection* reflection = message->GetReflection();
        for (std::size_t f = 0; f < fields.size(); ++f)
            write(message.get(), reflection, made.descriptor->FindFieldByName(fields[f].name), fields[f].kind,
                  peers::valueFor(i, f));
        people.push_back(std::move(message));
    }
}

void createAndWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    schema();
    People people;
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
    People people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    const pb::Descriptor* descriptor = schema().descriptor;
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& message : people) {
            const pb::Reflection* reflection = message->GetReflection();
            for (const peers::FieldInfo& field : fields)
                sum += read(*message, reflection, descriptor->FindFieldByName(field.name), field.kind);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readByHandle(benchmark::State& state) {
    People people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    const std::vector<peers::FieldInfo>& fields = peers::personFields();
    std::vector<const pb::FieldDescriptor*> handles;
    for (const peers::FieldInfo& field : fields) handles.push_back(schema().descriptor->FindFieldByName(field.name));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& message : people) {
            const pb::Reflection* reflection = message->GetReflection();
            for (std::size_t f = 0; f < fields.size(); ++f)
                sum += read(*message, reflection, handles[f], fields[f].kind);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void memory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    schema();
    People people;
    people.reserve(count);
    peers::measureMemory(state, [&] { makePeople(people, count); }, [&] { people.clear(); });
}

void registerAll() {
    peers::add("W1", "protobuf", createAndWrite);
    peers::add("W2a", "protobuf", readByName);
    peers::add("W2b", "protobuf", readByHandle);
    peers::add("W5", "protobuf", memory);
}

const peers::Registrar registrar(registerAll);

}  // namespace
