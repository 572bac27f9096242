// Reads arbitrary text with the JSON reader, into one of a few fixed types
// chosen by the first byte: Basic values (a Boolean, integers, a double, a
// decimal, a date, a GUID, a UTF-8 and a UTF-16 string), a list, a set and
// two maps, an embedded object, and objects of a small class (a string, an
// integer, a list of strings, an embedded object) read as one new object,
// as an array or lines of objects, and into an object that exists already;
// and classes from their own JSON (built, never activated).
//
// The reader either accepts the text or refuses it with one of its two
// errors (malformed JSON, JSON that does not fit); anything else it raises
// is a finding. What it accepts is written back with toJSON, and that text
// reads again to a value equal to the first and writing the same text (a
// class: to a class that writes the same text).
// What it refuses creates nothing: the process's count of live adaptors is
// the same after the refusal as before the call, and an existing object read
// into keeps the values it had. Once every handle of a read is dropped, the
// count is back to where it started.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/Date.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/serialization/JsonReader.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/LiveAdaptors.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaModelProviderLoader.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace vela::data;
using namespace vela::data::serialization;
using Access = vela::data::details::ValueAccess;
using Spec = boost::intrusive_ptr<DataSpecification>;
using vela::data_adaptor::test_seam::liveAdaptors;

namespace {

void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s\ntext: %s\n", what, text.c_str());
    std::abort();
}

std::string json(const Variable& value) {
    std::ostringstream out;
    value.toJSON(out, false, false, 0, nullptr);
    return out.str();
}

// A Variable designating what `handle` holds.
Variable holding(const Accessor& handle) {
    Variable v;
    Access::setVariable(v, nullptr, nullptr, handle.adaptor());
    return v;
}

Spec standard(DataSpecification* spec) { return Spec(spec); }

Spec listOf(const Spec& element) {
    return DataSpecificationBuilder<16384>().setElementSpecification(element).build(DataSpecificationLevel::Access);
}

Spec setOf(const Spec& element) {
    return DataSpecificationBuilder<32768>().setElementSpecification(element).build(DataSpecificationLevel::Access);
}

Spec mapOf(const Spec& key, const Spec& value) {
    return DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(DataSpecificationLevel::Access);
}

Spec embedded(const char* className) {
    return DataSpecificationBuilder<8192>().setClass(className).build(DataSpecificationLevel::Access);
}

const char* const AddressClass = "fuzz.Address";
const char* const PersonClass = "fuzz.Person";

// The fixed types, made once.
struct Types {
    std::vector<Spec> values;  // read with readJsonValue
    Class person;
};

Types& types() {
    static Types t = [] {
        // The fuzz build has no plug-ins: classes are the transient ones,
        // and looking one up by name loads nothing.
        vela::schema_provider::setSchemaModelProviderLoader([](const char*, std::string*) { return true; });
        Types made;
        const Spec text = standard(SpecificationForBase<Utf8String>::get());
        const Spec int32 = standard(SpecificationForBase<int>::get());
        vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::transientProvider();
        Class address = ClassBuilder(AddressClass)
                            .addAttribute("street", text)
                            .addAttribute("number", standard(SpecificationForBase<short>::get()))
                            .build();
        provider->activateClass(address);
        made.person = ClassBuilder(PersonClass)
                          .addAttribute("name", text)
                          .addAttribute("age", int32)
                          .addAttribute("tags", listOf(text))
                          .addAttribute("home", embedded(AddressClass))
                          .build();
        provider->activateClass(made.person);
        made.values = {
            standard(SpecificationForBase<bool>::get()),
            int32,
            standard(SpecificationForBase<unsigned char>::get()),
            standard(SpecificationForBase<long long>::get()),
            standard(SpecificationForBase<double>::get()),
            standard(SpecificationForBase<float>::get()),
            standard(SpecificationForBase<DotNetDecimal>::get()),
            standard(SpecificationForBase<Date>::get()),
            standard(SpecificationForBase<Guid>::get()),
            standard(SpecificationForBase<char>::get()),
            text,
            standard(SpecificationForBase<Utf16String>::get()),
            listOf(int32),
            listOf(listOf(standard(SpecificationForBase<double>::get()))),
            setOf(text),
            mapOf(text, int32),
            mapOf(int32, listOf(text)),
            embedded(AddressClass),
        };
        return made;
    }();
    return t;
}

// A refusal must be one of the reader's own two errors.
void checkRefusal(const vela::error::Exception& e, const std::string& text) {
    if (!e.is(DataError::MalformedJson) && !e.is(DataError::JsonValueDoesNotFit)) fail(e.what(), text);
}

void readValue(DataSpecification* spec, const std::string& text, const JsonReadOptions& options) {
    const long long before = liveAdaptors();
    Variable first;
    try {
        first = readJsonValue(text, spec, options);
    } catch (const vela::error::Exception& e) {
        checkRefusal(e, text);
        if (liveAdaptors() != before) fail("a refused value left adaptors behind", text);
        return;
    }
    const std::string written = json(first);
    Variable again;
    try {
        again = readJsonValue(written, spec, options);
    } catch (const vela::error::Exception& e) {
        fail(("what the writer wrote does not read back: " + written + ": " + e.what()).c_str(), text);
    }
    if (again.compare(first) != 0) fail(("read back unequal: " + written + " then " + json(again)).c_str(), text);
    if (json(again) != written) fail(("written differently: " + written + " then " + json(again)).c_str(), text);
}

// Every object read is compared after writing it and reading it back.
void checkObjectReadsBack(const Object& object, const std::string& text, const JsonReadOptions& options) {
    const std::string written = json(holding(object));
    Object again;
    try {
        again = readJsonObject(written, types().person, false, options);
    } catch (const vela::error::Exception& e) {
        fail(("what the writer wrote does not read back: " + written + ": " + e.what()).c_str(), text);
    }
    if (again.compare(object) != 0) fail(("read back unequal: " + written).c_str(), text);
    if (json(holding(again)) != written) fail(("written differently: " + written).c_str(), text);
}

void readObject(const std::string& text, const JsonReadOptions& options) {
    const long long before = liveAdaptors();
    Object read;
    try {
        read = readJsonObject(text, types().person, false, options);
    } catch (const vela::error::Exception& e) {
        checkRefusal(e, text);
        if (liveAdaptors() != before) fail("a refused object left adaptors behind", text);
        return;
    }
    checkObjectReadsBack(read, text, options);
}

void readObjects(const std::string& text, const JsonReadOptions& options) {
    const long long before = liveAdaptors();
    std::vector<Object> read;
    try {
        read = readJsonObjects(text, types().person, false, options);
    } catch (const vela::error::Exception& e) {
        checkRefusal(e, text);
        if (liveAdaptors() != before) fail("a refused sequence left objects behind", text);
        return;
    }
    for (const Object& object : read) checkObjectReadsBack(object, text, options);
}

void readInto(const std::string& text, const JsonReadOptions& options) {
    Object existing = readJsonObject("{\"name\":\"Ann\",\"age\":42,\"tags\":[\"a\",\"b\"],"
                                     "\"home\":{\"street\":\"Main\",\"number\":7}}",
                                     types().person, false);
    const std::string was = json(holding(existing));
    const long long before = liveAdaptors();
    try {
        readJsonInto(text, existing, options);
    } catch (const vela::error::Exception& e) {
        checkRefusal(e, text);
        if (json(holding(existing)) != was) fail(("a refused read changed the object: " + was).c_str(), text);
        if (liveAdaptors() != before) fail("a refused read into an object left adaptors behind", text);
        return;
    }
    checkObjectReadsBack(existing, text, options);
}

std::string classJson(Class theClass) {
    std::ostringstream out;
    JsonSerializer serializer(out, {}, nullptr);
    serializer.write(theClass);
    return out.str();
}

void readClasses(const std::string& text) {
    const long long before = liveAdaptors();
    std::vector<Class> read;
    try {
        read = readJsonClasses(text);
    } catch (const vela::error::Exception& e) {
        checkRefusal(e, text);
        if (liveAdaptors() != before) fail("refused classes left adaptors behind", text);
        return;
    }
    for (const Class& theClass : read) {
        const std::string written = classJson(theClass);
        std::vector<Class> again;
        try {
            again = readJsonClasses(written);
        } catch (const vela::error::Exception& e) {
            fail(("what the writer wrote of a class does not read back: " + written + ": " + e.what()).c_str(), text);
        }
        if (again.size() != 1 || classJson(again[0]) != written)
            fail(("a class read back differently: " + written).c_str(), text);
    }
}

void readOne(unsigned target, const std::string& text, const JsonReadOptions& options) {
    const std::vector<Spec>& values = types().values;
    if (target < values.size()) {
        readValue(values[target].get(), text, options);
        return;
    }
    switch (target - values.size()) {
        case 0: readObject(text, options); break;
        case 1: readObjects(text, options); break;
        case 2: readInto(text, options); break;
        default: readClasses(text); break;
    }
}

// One text of each target that reads: the first reads resolve classes and
// fill caches that live as long as the process, before any count is taken.
const char* const Samples[] = {
    "true", "-7", "200", "-9000000000", "0.5", "1.5e3", "12.50", "\"2024-02-29\"",
    "\"0f8fad5b-d9cb-469f-a165-70867728950e\"", "\"x\"", "\"caf\\u00e9\"", "\"\\ud83d\\ude00\"", "[1,2,3]",
    "[[0.25],[]]", "[\"a\",\"b\"]", "{\"a\":1,\"b\":2}", "{\"3\":[\"x\"],\"-1\":[]}",
    "{\"street\":\"Main\",\"number\":7}",
    "{\"name\":\"Bo\",\"age\":3,\"tags\":[\"t\"],\"home\":{\"street\":\"Side\",\"number\":-2}}",
    "[{\"name\":\"A\"},{\"age\":1}]", "{\"age\":43,\"tags\":[]}",
    "{\"className\":\"fuzz.Read\",\"attributes\":[{\"id\":1,\"name\":\"a\",\"logicalType\":\"Integer\","
    "\"encoding\":\"Signed\",\"storage\":\"32bit\"}]}",
};

// A refusal of each target, unchecked: the first time a value that is not
// an object is refused for an embedded object, the specification lets go of
// the handle through which it looked its class up lazily.
void refuseOnce(unsigned target) {
    const std::vector<Spec>& values = types().values;
    const std::string malformed = "{\"home\":1.}";
    try {
        if (target < values.size()) {
            readJsonValue("1.", values[target].get());
        } else if (target == values.size()) {
            readJsonObject(malformed, types().person, false);
        } else if (target == values.size() + 1) {
            readJsonObjects(malformed, types().person, false);
        } else if (target == values.size() + 3) {
            readJsonClasses(malformed);
        } else {
            Object existing = createTransientObject(types().person);
            readJsonInto(malformed, existing);
        }
    } catch (const vela::error::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Types& t = types();
    const unsigned targets = static_cast<unsigned>(t.values.size()) + 4;
    for (unsigned target = 0; target < targets; ++target) refuseOnce(target);
    JsonReadOptions options;
    unsigned target = 0;
    for (const char* sample : Samples) readOne(target++, sample, options);
    if (target != targets) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Types& t = types();
    const unsigned targets = static_cast<unsigned>(t.values.size()) + 4;
    const unsigned target = (data[0] & 0x7F) % targets;
    JsonReadOptions options;
    options.allowUnknownMembers = (data[0] & 0x80) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const long long before = liveAdaptors();
    readOne(target, text, options);
    if (liveAdaptors() != before) fail("the adaptors of a read outlived their handles", text);
    return 0;
}
