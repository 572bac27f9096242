// Our contender: transient objects of a class Person made at run time
// (strings, a date, a decimal, a list of strings and an embedded Address),
// attributes written and read by name and through Attribute handles, written
// as JSON with Variable::toJSON and read back with the JSON reader, and
// transient lists and sets of Int32.
#include <boost/intrusive_ptr.hpp>

#include <sstream>

#include "Peers.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/serialization/JsonReader.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using Access = details::ValueAccess;
using SpecPtr = boost::intrusive_ptr<DataSpecification>;

namespace {

// Wraps the raw element pointer in a counted SpecPtr, which adds a reference, so the pointer's
// other holders keep theirs when the list specification is destroyed.
SpecPtr listOf(DataSpecification* element) {
    return DataSpecificationBuilder<16384>().setElementSpecification(SpecPtr(element)).build(DataSpecificationLevel::Access);
}

// Like listOf, turns the raw pointer from get() into a counted one, here for passing straight to
// addAttribute.
template <class T>
SpecPtr standard() {
    return SpecPtr(SpecificationForBase<T>::get());
}

// Built and activated on the first call and shared from then on; a function-local static is
// initialised once even if several threads arrive together.
const Class& address() {
    static const Class theClass = [] {
        Class built = ClassBuilder("peers.Address")
                          .addAttribute("street", standard<Utf8String>())
                          .addAttribute("city", standard<Utf8String>())
                          .build();
        // Activation happens inside the initialiser, so no caller can get hold of the class before
        // the transient provider knows it.
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(built);
        return built;
    }();
    return theClass;
}

const Class& person() {
    static const Class theClass = [] {
        // Called for its side effect: the "address" attribute below names peers.Address only by a
        // string, so that class is activated before Person is built.
        address();
        Class built = ClassBuilder("peers.Person")
                          .addAttribute("id", standard<long long>())
                          .addAttribute("name", standard<Utf8String>())
                          .addAttribute("email", standard<Utf8String>())
                          .addAttribute("age", standard<int>())
                          .addAttribute("score", standard<double>())
                          .addAttribute("flag", standard<bool>())
                          .addAttribute("birth", standard<Date>())
                          .addAttribute("balance", standard<DotNetDecimal>())
                          .addAttribute("tags", listOf(SpecificationForBase<Utf8String>::get()))
                          .addAttribute("address", DataSpecificationBuilder<8192>()
                                                       .setClass("peers.Address")
                                                       .build(DataSpecificationLevel::Access))
                          .build();
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(built);
        return built;
    }();
    return theClass;
}

// A free string whose text changes for each tag appended (the list keeps a
// copy of the value).
struct TagScratch {
    Utf8String text = createUtf8String();
    // Wraps the adaptor of text rather than a string of its own, so a later text.set shows through
    // it. It is declared after text and therefore destroyed before it; keep that order.
    Variable value;
    TagScratch() { Access::setVariable(value, nullptr, SpecificationForBase<Utf8String>::get(), text.adaptor()); }
};

// Every attribute written by name through the handle's set, which binds no
// counted Variable.
void writePerson(Object& object, const peers::PersonValues& p, TagScratch& tag) {
    object.set("id", p.id);
    object.set("name", p.name);
    object.set("email", p.email);
    object.set("age", p.age);
    object.set("score", p.score);
    object.set("flag", p.flag);
    object.set("birth", Date(p.year, p.month, p.day));
    // The cents go in as the low part of the decimal with a scale of 2, so 376 cents are stored as
    // 3.76 without passing through a double.
    object.set("balance", DotNetDecimal(p.balanceCents, 0, 0, false, 2));
    // The handle leads to the list inside the object, and append adds to what is there. The object
    // must therefore be a new one, as makePeople passes it; writing the same object twice would
    // leave four tags.
    List tags = object.get<List>("tags");
    for (const std::string& text : p.tags) {
        // The text must be set before the append, because tag.value is the same Variable on each
        // turn and only the string behind it changes.
        tag.text.set(text.c_str());
        tags.append(tag.value);
    }
    // The embedded Address is written through a handle to it; there is no step that puts it back
    // into the person afterwards.
    Object home = object.get<Object>("address");
    home.set("street", p.street);
    home.set("city", p.city);
}

// Adds count new objects to the end of people without clearing it, so a caller that repeats the
// call has to empty the vector in between. Person i gets the values at index i, which is what
// checkJson later relies on.
void makePeople(std::vector<Object>& people, std::size_t count) {
    const std::vector<peers::PersonValues>& values = peers::people(count);
    // One scratch string serves the tags of all the objects, so the loop does not create a string
    // and a Variable per tag.
    TagScratch tag;
    for (std::size_t i = 0; i < count; ++i) {
        Object object = createTransientObject(person());
        writePerson(object, values[i], tag);
        people.push_back(std::move(object));
    }
}

// Adds up the lengths in bytes, which forces each tag to be fetched as a view. For the tags "tag3"
// and "group3" the result is 4 + 6 = 10.
double tagLengths(const List& list) {
    double sum = 0;
    const unsigned long long size = list.size();
    for (unsigned long long i = 0; i < size; ++i) sum += static_cast<double>(list.get<std::string_view>(i).size());
    return sum;
}

// Uses all three parts so that each has to be worked out from the date; 1950-01-01 gives 1952.
double dateSum(const Date& date) { return date.year() + date.month() + date.day(); }

void createAndWrite(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // The class and the input values are made on first use, so both are asked for here to keep
    // that cost out of the first timed pass.
    person();
    peers::people(count);
    std::vector<Object> people;
    // Room for all the handles is made once. The clear below keeps the capacity, so no pass is
    // charged for growing the vector.
    people.reserve(count);
    for (auto _ : state) {
        makePeople(people, count);
        benchmark::DoNotOptimize(people.data());
        // Destroying the objects is not part of this workload, so the clock stands still while
        // they go.
        state.PauseTiming();
        people.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every attribute read by name, the strings as views of their UTF-8 text.
void readByName(benchmark::State& state) {
    std::vector<Object> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The reads feed one sum that is handed to DoNotOptimize, otherwise the compiler could
        // drop reads whose result is unused.
        double sum = 0;
        for (Object& o : people) {
            sum += static_cast<double>(o.get<long long>("id"));
            sum += static_cast<double>(o.get<std::string_view>("name").size());
            sum += static_cast<double>(o.get<std::string_view>("email").size());
            sum += o.get<int>("age");
            sum += o.get<double>("score");
            sum += o.get<bool>("flag") ? 1 : 0;
            sum += dateSum(o.get<Date>("birth"));
            // The attribute is stored as a decimal but asked for as a double, so the conversion is
            // part of the timed read, here and in readByHandle.
            sum += o.get<double>("balance");
            sum += tagLengths(o.get<List>("tags"));
            Object home = o.get<Object>("address");
            sum += static_cast<double>(home.get<std::string_view>("street").size());
            sum += static_cast<double>(home.get<std::string_view>("city").size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same through Attribute handles found once.
void readByHandle(benchmark::State& state) {
    std::vector<Object> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    // The handles of the classes the objects are of (the ones their
    // provider activated), so that each names its own slot.
    const Class personClass = people.front().getClass();
    const Class addressClass = people.front().get<Object>("address").getClass();
    std::vector<Attribute> a;
    // The handles are stored in the order of personAttributes, so a[0] is id and a[9] is address.
    // The loop below picks its types by these positions; a change to that list has to be followed
    // there.
    for (const char* name : peers::personAttributes()) a.push_back(personClass.lookupAttribute(name));
    const Attribute street = addressClass.lookupAttribute("street");
    const Attribute city = addressClass.lookupAttribute("city");
    for (auto _ : state) {
        double sum = 0;
        for (Object& o : people) {
            sum += static_cast<double>(o.get<long long>(a[0]));
            sum += static_cast<double>(o.get<std::string_view>(a[1]).size());
            sum += static_cast<double>(o.get<std::string_view>(a[2]).size());
            sum += o.get<int>(a[3]);
            sum += o.get<double>(a[4]);
            sum += o.get<bool>(a[5]) ? 1 : 0;
            sum += dateSum(o.get<Date>(a[6]));
            sum += o.get<double>(a[7]);
            sum += tagLengths(o.get<List>(a[8]));
            // The address handle yields the embedded object once per person, and the street and
            // city handles, which belong to the Address class, are then used on it.
            Object home = o.get<Object>(a[9]);
            sum += static_cast<double>(home.get<std::string_view>(street).size());
            sum += static_cast<double>(home.get<std::string_view>(city).size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The objects as one JSON array, each written (compact) by one serializer
// for the whole array, as Variable::toJSON would write it.
void writeAll(const std::vector<Variable>& values, std::ostringstream& out, std::string& buffer) {
    // The stream is reused between calls, so the text of the previous call is removed first.
    out.str(std::string());
    out << '[';
    serialization::JsonSerializer json(out, serialization::FormattingOptions::fromFlags(false, false, 0), nullptr);
    // The comma goes before each value except the first, so two values give [a,b] and an empty
    // vector gives [].
    bool first = true;
    for (const Variable& value : values) {
        if (!first) out << ',';
        first = false;
        json.write(value);
    }
    out << ']';
    // Appends rather than assigns, as measureJson expects of its callback; the caller supplies an
    // empty buffer or clears it.
    buffer += out.str();
}

// Wraps the adaptor of each object in a Variable, the form JsonSerializer::write takes here. The
// order of people is kept, so the array written from the result still matches people(count) index
// by index.
std::vector<Variable> held(std::vector<Object>& people) {
    std::vector<Variable> values;
    for (Object& o : people) {
        Variable value;
        Access::setVariable(value, nullptr, nullptr, o.adaptor());
        values.push_back(value);
    }
    return values;
}

// W3: every object written into one stream.
void writeJson(benchmark::State& state) {
    std::vector<Object> people;
    makePeople(people, static_cast<std::size_t>(state.range(0)));
    // The Variables are made once before the timing, so the passes measure only the writing.
    const std::vector<Variable> values = held(people);
    // Declared outside the callback, which captures it by reference, so one stream serves all
    // passes.
    std::ostringstream out;
    peers::measureJson(state, [&](std::string& buffer) { writeAll(values, out, buffer); });
}

// W6: the JSON of W3 read back into new transient objects of Person, all
// at once (readJsonObjects). Checked once before timing: the objects read
// write the same values again (checkJson), so nothing is skipped.
void readJson(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Object> written;
    makePeople(written, count);
    std::ostringstream out;
    std::string text;
    writeAll(held(written), out, text);
    // The source objects are no longer needed once the text exists, and dropping them keeps them
    // from taking up heap while the reader is timed.
    written.clear();
    {
        // The inner block ends the life of the objects read for the check before the timed loop
        // starts.
        std::vector<Object> read = serialization::readJsonObjects(text, person(), false);
        std::string again;
        // The stream that produced text can be used again, since writeAll empties it first and the
        // earlier result was copied out into text.
        writeAll(held(read), out, again);
        const std::string wrong = peers::checkJson(again, count);
        if (!wrong.empty()) {
            state.SkipWithError(("JSON read back: " + wrong).c_str());
            return;
        }
    }
    for (auto _ : state) {
        std::vector<Object> read = serialization::readJsonObjects(text, person(), false);
        benchmark::DoNotOptimize(read.data());
        state.PauseTiming();
        // Emptied while the clock stands still. The vector itself goes out of scope after
        // ResumeTiming, but by then it has no objects left to destroy.
        read.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // The length of the whole array divided by the count, so the brackets and commas are spread
    // over the objects.
    state.counters["json_bytes_per_object"] = static_cast<double>(text.size()) / static_cast<double>(count);
}

void memory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // The class and the cached input values stay alive after their first use. Made inside the
    // measured call, they would be charged to the objects of that pass.
    person();
    peers::people(count);
    std::vector<Object> people;
    // The vector's own buffer is allocated before counting starts and survives each clear, so the
    // figures hold the objects and not the growth of the container.
    people.reserve(count);
    peers::measureMemory(state, [&] { makePeople(people, count); }, [&] { people.clear(); });
}

SpecPtr int32() { return SpecPtr(SpecificationForBase<int>::get()); }

SpecPtr setOfInt32() {
    // Kept for the whole run, so createSet in the timed loop of setAdd does not pay for building a
    // specification.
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
    // The Variables are prepared before the timing, which leaves only creating the set and adding
    // to it inside the loop.
    for (int i : peers::scattered(static_cast<int>(state.range(0)))) values.push_back(integer(i));
    for (auto _ : state) {
        Set set = createSet(setOfInt32());
        for (const Variable& value : values) set.add(value);
        benchmark::DoNotOptimize(set.size());
        state.PauseTiming();
        // Assigning an empty Set lets go of the filled one while the clock is stopped, so its
        // teardown is not timed.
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
    // The probes are the numbers 0 to count-1 in another order, the same ones added above, so each
    // lookup is a hit and found ends up equal to count.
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
    // Built once outside the loop and shared by the lists of all passes.
    const SpecPtr spec = listOf(SpecificationForBase<int>::get());
    for (auto _ : state) {
        List list = createList(spec);
        // The numbers made as they go in, a block of them at a time.
        int block[256];
        // The outer loop has no step of its own, because the inner one advances i. A count of 1000
        // gives blocks of 256, 256, 256 and 232.
        for (int i = 0; i < count;) {
            std::size_t filled = 0;
            while (filled < 256 && i < count) block[filled++] = i++;
            // Only the first filled entries are passed; the rest of a short last block still holds
            // numbers from the block before.
            list.appendValues(block, filled);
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
    // Sized before the timing, since readValues writes into this memory and is told to fetch
    // values.size() elements.
    std::vector<int> values(static_cast<std::size_t>(count));
    for (auto _ : state) {
        // Every element read out of the list at once, then each in the
        // scattered order.
        list.readValues(0, values.size(), values.data());
        // Must be wider than 32 bits: at 100000 elements the sum is 4999950000, beyond the range
        // of a 32-bit int.
        long long sum = 0;
        for (int index : order) sum += values[static_cast<std::size_t>(index)];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The first name is the workload and must be spelled as other contenders spell it, since the
// report sets them side by side by that part. The second name marks the contender.
void registerAll() {
    peers::add("W1", "ours", createAndWrite);
    peers::add("W2a", "ours", readByName);
    peers::add("W2b", "ours", readByHandle);
    peers::add("W3", "ours", writeJson);
    peers::add("W6", "ours", readJson);
    peers::add("W4-set-add", "ours", setAdd);
    peers::add("W4-set-contains", "ours", setContains);
    peers::add("W4-list-append", "ours", listAppend);
    peers::add("W4-list-read", "ours", listRead);
    peers::add("W5", "ours", memory);
}

// Constructed during static initialisation, so the benchmarks are registered before main runs. The
// add function depends on sizes(), whose function-local static is ready whichever source file is
// initialised first.
const peers::Registrar registrar(registerAll);

}  // namespace
