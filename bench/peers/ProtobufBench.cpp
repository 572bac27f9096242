// Protocol Buffers as the peer: the Person and Address messages described at
// run time (a FileDescriptorProto built in code, no generated classes), their
// messages made by a DynamicMessageFactory and written and read through
// Reflection, by field name and through a FieldDescriptor found once; JSON
// written with util::MessageToJsonString and read with
// util::JsonStringToMessage. Protocol Buffers has no date and no decimal:
// birth and balance are strings holding the same texts.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <memory>

#include "Peers.h"

namespace pb = google::protobuf;

namespace {

using Type = pb::FieldDescriptorProto;

// Appends one field to a message description. The message owns the returned field, so nothing is
// freed here. Numbers must be unique within their message, since they identify the field on the
// wire.
void addField(pb::DescriptorProto* message, const char* name, int number, Type::Type type,
              Type::Label label = Type::LABEL_OPTIONAL, const char* typeName = nullptr) {
    pb::FieldDescriptorProto* field = message->add_field();
    field->set_name(name);
    field->set_number(number);
    field->set_type(type);
    field->set_label(label);
    // Only a field of message type needs a type name. The leading dot in ".peers.Address" marks a
    // fully qualified name, so it is not searched for relative to the enclosing scope.
    if (typeName != nullptr) field->set_type_name(typeName);
}

// The order of the members matters: they are destroyed in reverse, so the factory goes before the
// pool whose descriptors it uses. Messages made from the prototype must be gone before the factory
// is.
struct Schema {
    pb::DescriptorPool pool;
    // Both descriptors are owned by the pool and live as long as it does.
    const pb::Descriptor* descriptor = nullptr;
    const pb::Descriptor* addressDescriptor = nullptr;
    std::unique_ptr<pb::DynamicMessageFactory> factory;
    // Owned by the factory. It serves as the template whose New() makes each empty Person.
    const pb::Message* prototype = nullptr;

    Schema() {
        pb::FileDescriptorProto file;
        file.set_name("peers_person.proto");
        file.set_package("peers");
        // Under proto3 a plain scalar does not record whether it was set, so a zero or false
        // counts as absent when JSON is printed, unless printOptions() asks for it.
        file.set_syntax("proto3");
        pb::DescriptorProto* address = file.add_message_type();
        address->set_name("Address");
        addField(address, "street", 1, Type::TYPE_STRING);
        addField(address, "city", 2, Type::TYPE_STRING);
        pb::DescriptorProto* person = file.add_message_type();
        person->set_name("Person");
        addField(person, "id", 1, Type::TYPE_INT64);
        addField(person, "name", 2, Type::TYPE_STRING);
        addField(person, "email", 3, Type::TYPE_STRING);
        addField(person, "age", 4, Type::TYPE_INT32);
        addField(person, "score", 5, Type::TYPE_DOUBLE);
        addField(person, "flag", 6, Type::TYPE_BOOL);
        addField(person, "birth", 7, Type::TYPE_STRING);
        addField(person, "balance", 8, Type::TYPE_STRING);
        addField(person, "tags", 9, Type::TYPE_STRING, Type::LABEL_REPEATED);
        addField(person, "address", 10, Type::TYPE_MESSAGE, Type::LABEL_OPTIONAL, ".peers.Address");
        // The pool builds its own descriptors from this description, so `file` may end with the
        // constructor. The lookups by full name, package first, work only after this step.
        pool.BuildFile(file);
        descriptor = pool.FindMessageTypeByName("peers.Person");
        addressDescriptor = pool.FindMessageTypeByName("peers.Address");
        factory = std::make_unique<pb::DynamicMessageFactory>(&pool);
        prototype = factory->GetPrototype(descriptor);
    }
};

// Built on the first call and shared from then on. Benchmarks that time the making of messages
// call it before their loop, so that this cost stays out of the first iteration.
const Schema& schema() {
    static const Schema made;
    return made;
}

using People = std::vector<std::unique_ptr<pb::Message>>;

// Fills a new message, looking up all twelve fields by name on each call. Each setter must match
// the declared type of its field, as Reflection treats a mismatch as a fatal error. Tags are
// appended, so a second call on the same message would double them.
void writePerson(pb::Message* m, const peers::PersonValues& p) {
    const pb::Descriptor* d = schema().descriptor;
    const pb::Reflection* r = m->GetReflection();
    r->SetInt64(m, d->FindFieldByName("id"), p.id);
    r->SetString(m, d->FindFieldByName("name"), p.name);
    r->SetString(m, d->FindFieldByName("email"), p.email);
    r->SetInt32(m, d->FindFieldByName("age"), p.age);
    r->SetDouble(m, d->FindFieldByName("score"), p.score);
    r->SetBool(m, d->FindFieldByName("flag"), p.flag);
    r->SetString(m, d->FindFieldByName("birth"), p.birth);
    r->SetString(m, d->FindFieldByName("balance"), p.balance);
    // Found once, so that a person with several tags pays for one lookup.
    const pb::FieldDescriptor* tags = d->FindFieldByName("tags");
    for (const std::string& tag : p.tags) r->AddString(m, tags, tag);
    // Creates the nested message on first access and leaves it owned by `m`. It has its own
    // descriptor and reflection, because fields of Address cannot be reached through those of
    // Person.
    pb::Message* home = r->MutableMessage(m, d->FindFieldByName("address"), schema().factory.get());
    const pb::Descriptor* hd = home->GetDescriptor();
    const pb::Reflection* hr = home->GetReflection();
    hr->SetString(home, hd->FindFieldByName("street"), p.street);
    hr->SetString(home, hd->FindFieldByName("city"), p.city);
}

// Appends to `people` without clearing it, so a caller that repeats the call must empty the vector
// in between.
void makePeople(People& people, std::size_t count) {
    const std::vector<peers::PersonValues>& values = peers::people(count);
    for (std::size_t i = 0; i < count; ++i) {
        // New() hands over a heap object that the caller must delete, hence the immediate
        // unique_ptr.
        std::unique_ptr<pb::Message> message(schema().prototype->New());
        writePerson(message.get(), values[i]);
        people.push_back(std::move(message));
    }
}

void createAndWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    schema();
    peers::people(count);
    People people;
    // Reserved once: clear() keeps the capacity, so growth of the vector is not timed in any
    // iteration.
    people.reserve(count);
    for (auto _ : state) {
        makePeople(people, count);
        benchmark::DoNotOptimize(people.data());
        // Destroying the messages is kept out of the time, which covers only making and filling
        // them.
        state.PauseTiming();
        people.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The handles of the fields, found by name each time (readByName) or once.
struct Fields {
    const pb::FieldDescriptor *id, *name, *email, *age, *score, *flag, *birth, *balance, *tags, *address, *street,
        *city;
    // The initialisers are matched to the members by position, and all have the same type, so a
    // swapped pair would compile and read the wrong field. Street and city come from the Address
    // descriptor, the rest from Person.
    static Fields find() {
        const pb::Descriptor* d = schema().descriptor;
        const pb::Descriptor* a = schema().addressDescriptor;
        return Fields{d->FindFieldByName("id"),      d->FindFieldByName("name"),   d->FindFieldByName("email"),
                      d->FindFieldByName("age"),     d->FindFieldByName("score"),  d->FindFieldByName("flag"),
                      d->FindFieldByName("birth"),   d->FindFieldByName("balance"), d->FindFieldByName("tags"),
                      d->FindFieldByName("address"), a->FindFieldByName("street"), a->FindFieldByName("city")};
    }
};

// Adds every value into one number so that no read can be dropped as unused: numbers count as
// themselves, a true flag as 1, strings by their size. Age 30, score 1.5 and a true flag add 32.5.
double readPerson(const pb::Message& m, const Fields& f, std::string& scratch) {
    const pb::Reflection* r = m.GetReflection();
    double sum = static_cast<double>(r->GetInt64(m, f.id));
    // The reference may point into the message or into `scratch`, so the size is taken at once,
    // before the next call can overwrite `scratch`.
    sum += static_cast<double>(r->GetStringReference(m, f.name, &scratch).size());
    sum += static_cast<double>(r->GetStringReference(m, f.email, &scratch).size());
    sum += r->GetInt32(m, f.age);
    sum += r->GetDouble(m, f.score);
    sum += r->GetBool(m, f.flag) ? 1 : 0;
    sum += static_cast<double>(r->GetStringReference(m, f.birth, &scratch).size());
    sum += static_cast<double>(r->GetStringReference(m, f.balance, &scratch).size());
    const int tags = r->FieldSize(m, f.tags);
    for (int i = 0; i < tags; ++i) sum += static_cast<double>(r->GetRepeatedStringReference(m, f.tags, i, &scratch).size());
    // With no address set this gives a default instance rather than null, so the reads below would
    // see empty strings.
    const pb::Message& home = r->GetMessage(m, f.address);
    const pb::Reflection* hr = home.GetReflection();
    sum += static_cast<double>(hr->GetStringReference(home, f.street, &scratch).size());
    sum += static_cast<double>(hr->GetStringReference(home, f.city, &scratch).size());
    return sum;
}

void readByName(benchmark::State& state) {
    People people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    std::string scratch;
    for (auto _ : state) {
        double sum = 0;
        // Fields::find() runs again for every message, which puts twelve name lookups per person
        // inside the time. That is the one difference from readByHandle.
        for (const auto& message : people) sum += readPerson(*message, Fields::find(), scratch);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readByHandle(benchmark::State& state) {
    People people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    // Found before the loop, so the timed part holds only the reads through Reflection.
    const Fields fields = Fields::find();
    std::string scratch;
    for (auto _ : state) {
        double sum = 0;
        for (const auto& message : people) sum += readPerson(*message, fields, scratch);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every field written, zeros and false too, under its own name, so that the
// text holds what the other contenders write.
pb::util::JsonPrintOptions printOptions() {
    pb::util::JsonPrintOptions options;
    // Without this, a person whose flag is false would have no "flag" member at all.
    options.always_print_primitive_fields = true;
    // The default would turn a name such as home_city into homeCity. The present names have no
    // underscore and look the same either way.
    options.preserve_proto_field_names = true;
    return options;
}

// The JSON of every message, appended; `ends` gets where each one ends.
void writeAll(const People& people, std::string& buffer, std::vector<std::size_t>* ends) {
    static const pb::util::JsonPrintOptions options = printOptions();
    std::string one;
    buffer += '[';
    for (std::size_t i = 0; i < people.size(); ++i) {
        if (i != 0) buffer += ',';
        one.clear();
        pb::util::MessageToJsonString(*people[i], &one, options);
        buffer += one;
        // The position just past the object, which is where the comma or the closing bracket goes.
        // Objects of 10 and 12 bytes give ends 11 and 24.
        if (ends != nullptr) ends->push_back(buffer.size());
    }
    buffer += ']';
}

void writeJson(benchmark::State& state) {
    People people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    peers::measureJson(state, [&](std::string& buffer) { writeAll(people, buffer, nullptr); });
}

// W6: the JSON of W3, one message at a time (JsonStringToMessage reads one
// message), into new messages.
void readJson(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    People written;
    makePeople(written, count);
    std::string text;
    std::vector<std::size_t> ends;
    writeAll(written, text, &ends);
    People people;
    people.reserve(count);
    for (auto _ : state) {
        // Skips the opening bracket. With ends 11 and 24 the slices are [1, 11) and [12, 24),
        // which leave out the comma at 11.
        std::size_t begin = 1;
        for (std::size_t end : ends) {
            std::unique_ptr<pb::Message> message(schema().prototype->New());
            // The StringPiece only views `text`, so cutting out one object copies nothing. `text`
            // must stay unchanged during the loop.
            if (!pb::util::JsonStringToMessage(pb::StringPiece(text.data() + begin, end - begin), message.get()).ok()) {
                state.SkipWithError("JsonStringToMessage failed");
                return;
            }
            people.push_back(std::move(message));
            // Steps over the comma. After the last object the value is not used again.
            begin = end + 1;
        }
        benchmark::DoNotOptimize(people.data());
        state.PauseTiming();
        people.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Counts the whole array text, brackets and commas included, although the parser is given only
    // the objects.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["json_bytes_per_object"] = static_cast<double>(text.size()) / static_cast<double>(state.range(0));
}

void memory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    schema();
    peers::people(count);
    People people;
    people.reserve(count);
    // The vector's array is reserved beforehand, so the first callback allocates the messages and
    // not their array. The second frees the messages and keeps the array.
    peers::measureMemory(state, [&] { makePeople(people, count); }, [&] { people.clear(); });
}

void registerAll() {
    peers::add("W1", "protobuf", createAndWrite);
    peers::add("W2a", "protobuf", readByName);
    peers::add("W2b", "protobuf", readByHandle);
    peers::add("W3", "protobuf", writeJson);
    peers::add("W5", "protobuf", memory);
    peers::add("W6", "protobuf", readJson);
}

const peers::Registrar registrar(registerAll);

}  // namespace
