/*
 * Holds the command table and the work behind each entry. main finds a command by name with
 * findCommand() and calls its run function with the arguments and an output stream. A command
 * checks its arguments first, then goes to the persistent schema provider or to a scan of the
 * stored objects, and writes its result to the stream. Commands of one run share the process and
 * the object handles in kept(), which import fills and remove thins out. Bad arguments leave as
 * UsageError, and work that cannot be done as Failure or as an error of the library.
 */
#include "Commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "Progress.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/serialization/JsonReader.h"
#include "vela/data/serialization/JsonSerializer.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/Error.h"
#include "vela/platform/KaId.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/SchemaProvider.h"

// A store that groups changes makes an import one group: durable at once or
// not at all. Without groups, the reader deletes what it made when it fails.
#if __has_include("vela/data_store/ChangeGroup.h")
#include "vela/data_store/ChangeGroup.h"
#define KADATA_GROUPS_IMPORTS 1
#endif

namespace kadata {

namespace {

using vela::data::Class;
using vela::data::Object;
using vela::data::Sequence;
using vela::data::Variable;
using Access = vela::data::details::ValueAccess;

// The objects this process made or found stay referenced until it ends: a
// store that keeps objects only while they are referenced still shows them
// to the next command of the same run.
std::vector<Object>& kept() {
    // Built at the first call and the same vector for every caller, so what import adds is what
    // remove searches.
    static std::vector<Object> objects;
    return objects;
}

vela::schema_provider::SchemaProvider& provider() {
    vela::schema_provider::SchemaProvider* persistent =
        vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    if (persistent == nullptr) throw Failure("no persistent schema provider");
    return *persistent;
}

Class persistentClass(const std::string& name) {
    // An empty handle means the class was not found. Some callers want only this check and drop
    // the result.
    Class found = provider().lookupClass(name.c_str(), false);
    if (!found) throw Failure("no class " + name + " in the persistent store");
    return found;
}

std::string readAll(const std::string& file) {
    // "-" reads standard input to its end, so a second command of the same run that also names "-"
    // finds a pipe already drained.
    if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure(file + ": cannot be read");
    std::ostringstream text;
    // An empty file inserts no characters, which sets the fail bit on `text` and not on `in`: the
    // result is an empty string, not a Failure.
    text << in.rdbuf();
    if (in.bad()) throw Failure(file + ": cannot be read");
    return text.str();
}

// Runs `read`; an error of the library is told with the file it came from.
template <class Read>
void fromFile(const std::string& file, Read&& read) {
    try {
        // Whatever `read` calls is covered, store work as well as parsing. Exceptions of other
        // types, Failure among them, pass through unchanged.
        read();
    } catch (const vela::error::Exception& e) {
        throw Failure((file == "-" ? std::string("<stdin>") : file) + ": " + e.what());
    }
}

// Commands with a fixed number of arguments call this first, so a wrong count is refused before a
// file or the store is touched. For count without a class the text is "count takes 1 argument
// (kadata count --help)".
void expectCount(const Arguments& arguments, std::size_t count, const char* command) {
    if (arguments.size() != count)
        throw UsageError(std::string(command) + " takes " + std::to_string(count) +
                         (count == 1 ? " argument" : " arguments") + " (kadata " + command + " --help)");
}

kaId identifier(const std::string& text) {
    // "#a-b-c-d": four decimal parts of 16 bits.
    unsigned parts[4] = {0, 0, 0, 0};
    char end = 0;
    // The trailing %c catches leftover text: "#1-2-3-4" converts 4 items and passes, "#1-2-3-4x"
    // converts 5 and "#1-2-3" only 3, and both are refused.
    if (std::sscanf(text.c_str(), "#%u-%u-%u-%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4)
        throw UsageError("not an object identifier: " + text + " (expected #a-b-c-d)");
    // %u takes any unsigned value and even a minus sign, so the range needs its own check: 65535
    // passes, 65536 does not fit 16 bits and is refused.
    for (unsigned part : parts)
        if (part > 65535) throw UsageError("not an object identifier: " + text);
    return kaId(parts[0], parts[1], parts[2], parts[3]);
}

// Text of the wrong form raises UsageError in identifier(), while a well-formed identifier without
// an object raises Failure; main turns these into exit status 2 and 1.
Object objectWithIdentifier(const std::string& text) {
    Object object = vela::data::objectFor(identifier(text), false);
    if (!object) throw Failure("no object " + text + " in the persistent store");
    return object;
}

// Wraps an object handle in a Variable, so that get can write it with the same toJSON that export
// uses on the elements of its scan.
Variable holding(const vela::data::Accessor& handle) {
    Variable value;
    Access::setVariable(value, nullptr, nullptr, handle.adaptor());
    return value;
}

// ---- The commands ----------------------------------------------------------

void define(const Arguments& arguments, std::ostream&) {
    expectCount(arguments, 1, "define");
    const std::string text = readAll(arguments[0]);
    fromFile(arguments[0], [&] {
        std::vector<Class> classes = vela::data::serialization::readJsonClasses(text);
        // All classes are activated before the single commitSchema(): if reading or activating one
        // throws, the commit is not reached.
        for (Class& theClass : classes) provider().activateClass(theClass);
        provider().commitSchema();
    });
}

void classes(const Arguments& arguments, std::ostream& out) {
    expectCount(arguments, 0, "classes");
    Sequence all(provider().classes());
    out << '[';
    // A flag and not the position decides the comma, since empty handles are skipped and must
    // leave no separator behind.
    bool first = true;
    while (all.next()) {
        Class theClass = Access::get<Class>(all.current());
        if (!theClass) continue;
        out << (first ? "\n" : ",\n");
        first = false;
        vela::data::serialization::JsonSerializer serializer(out, {}, nullptr);
        serializer.write(theClass);
    }
    // With no class written the output is "[]"; with two it is "[", a line break, the first, a
    // comma and line break, the second, and "]" on a line of its own.
    out << (first ? "]\n" : "\n]\n");
}

void import(const Arguments& arguments, std::ostream&) {
    expectCount(arguments, 2, "import");
    // Looked up before the input is read, so an unknown class fails without consuming standard
    // input.
    const Class theClass = persistentClass(arguments[0]);
    const std::string text = readAll(arguments[1]);
    // Lives outside the read because the callback refers to it. When the read throws, unwinding
    // destroys it and clears its line before main prints the error.
    Progress progress("importing");
    vela::data::serialization::JsonReadOptions options;
    options.progress = [&](std::size_t done) { progress.tell(done); };
    fromFile(arguments[1], [&] {
#ifdef KADATA_GROUPS_IMPORTS
        // Opened before the reader makes its first object, so that all of them fall into the
        // group. An exception leaves the block without reaching commit().
        vela::data_store::ChangeGroup group;
#endif
        std::vector<Object> objects = vela::data::serialization::readJsonObjects(text, theClass, true, options);
#ifdef KADATA_GROUPS_IMPORTS
        group.commit();
#endif
        // Comes after the commit, so a failed import adds nothing to the kept handles.
        kept().insert(kept().end(), objects.begin(), objects.end());
    });
}

void exportObjects(const Arguments& arguments, std::ostream& out) {
    std::string className, format = "json";
    bool pretty = false;
    // Options may stand before or after the class. When --format is given twice the last one wins,
    // though each is checked.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--pretty") {
            pretty = true;
        } else if (a == "--format" || a.rfind("--format=", 0) == 0) {
            if (a == "--format") {
                // Steps onto the value, so the loop does not take it for the class name. With
                // nothing after --format there is no value to read.
                if (++i == arguments.size()) throw UsageError("--format needs json, jsonl or nq");
                format = arguments[i];
            } else {
                // "--format=" is 9 characters long: "--format=nq" leaves "nq", and a bare
                // "--format=" leaves an empty text that the check below refuses.
                format = a.substr(9);
            }
            if (format != "json" && format != "jsonl" && format != "nq")
                throw UsageError("unknown format " + format + " (json, jsonl or nq)");
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("export has no option " + a);
        } else if (className.empty()) {
            // An empty argument also lands here and leaves the name empty, so it ends in the
            // "needs a class" error unless a real name follows.
            className = a;
        } else {
            throw UsageError("export takes one class (kadata export --help)");
        }
    }
    if (className.empty()) throw UsageError("export needs a class (kadata export --help)");
    // Called only for its check. It stands before the opening bracket, so an unknown class leaves
    // `out` untouched.
    persistentClass(className);
    Sequence scan = vela::data::createScanSequence(0, className.c_str());
    Progress progress("exporting");
    std::size_t count = 0;
    if (format == "json") out << '[';
    // Each object is written as the scan reaches it, not collected first; after an error midway,
    // what was written before stays in `out`.
    while (scan.next()) {
        const Variable object = scan.current();
        if (format == "json") {
            // The separator goes before each object but the first, so the last needs no special
            // case: two objects give "[A,B]", or one per line with --pretty.
            out << (count == 0 ? "" : ",");
            if (pretty) out << '\n';
            object.toJSON(out, pretty, pretty, 2, nullptr);
        } else if (format == "jsonl") {
            // --pretty is ignored here, since line breaks inside an object would break the rule of
            // one object per line.
            object.toJSON(out, false, false, 0, nullptr);
            out << '\n';
        } else {
            object.toNQ(out, pretty, pretty, 2, nullptr);
            out << '\n';
        }
        // Counts every object but reports only at 1000, 2000 and so on, so an export of 999
        // objects never calls tell().
        if (++count % 1000 == 0) progress.tell(count);
    }
    // An empty result closes as "[]" with or without --pretty; the line break before the bracket
    // needs at least one object.
    if (format == "json") out << (pretty && count > 0 ? "\n]\n" : "]\n");
}

void count(const Arguments& arguments, std::ostream& out) {
    expectCount(arguments, 1, "count");
    persistentClass(arguments[0]);
    // The count comes from stepping through the whole scan, so its cost grows with the number of
    // objects; a class without objects gives 0.
    Sequence scan = vela::data::createScanSequence(0, arguments[0].c_str());
    unsigned long long n = 0;
    while (scan.next()) ++n;
    out << n << '\n';
}

void get(const Arguments& arguments, std::ostream& out) {
    expectCount(arguments, 1, "get");
    const Object object = objectWithIdentifier(arguments[0]);
    holding(object).toJSON(out, false, false, 0, nullptr);
    out << '\n';
}

void remove(const Arguments& arguments, std::ostream&) {
    // Messages use the command's name on the command line, "delete", which C++ reserves and the
    // function cannot bear.
    expectCount(arguments, 1, "delete");
    // This local handle is not in kept(), so it still refers to the object after the loop below
    // has dropped the others.
    Object object = objectWithIdentifier(arguments[0]);
    const kaId id = vela::data::oidFor(object);
    // Deleting empties the handles of the object: the ones kept go first.
    std::vector<Object>& objects = kept();
    for (auto it = objects.begin(); it != objects.end();) {
        // erase() returns the element after the removed one, so only the other branch advances.
        // The loop does not stop at a match: an object held twice loses both handles.
        if (vela::data::oidFor(*it) == id)
            it = objects.erase(it);
        else
            ++it;
    }
    object.deleteObject();
}

}  // namespace

// The table is built once and never changes, so the pointers findCommand() returns stay valid
// while main collects its runs before starting the first.
const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"define", "define FILE",
         "Defines the classes of FILE (one class or an array of classes in their JSON, as `kadata classes`\n"
         "writes them) in the persistent store.",
         define},
        {"classes", "classes", "Writes the classes of the persistent store as a JSON array.", classes},
        {"import", "import CLASS FILE|-",
         "Reads new objects of CLASS from FILE (or standard input): a JSON array of objects, or JSON Lines\n"
         "(one object per line). All or nothing: when one object fails, none is kept.",
         import},
        {"export", "export CLASS [--format json|jsonl|nq] [--pretty]",
         "Writes the objects of CLASS: json (the default) as one array, jsonl one object per line, nq one\n"
         "literal per line; --pretty adds line breaks and indentation.",
         exportObjects},
        {"count", "count CLASS", "Writes the number of objects of CLASS.", count},
        {"get", "get ID", "Writes the object with identifier ID (#a-b-c-d) as JSON.", get},
        {"delete", "delete ID", "Deletes the object with identifier ID (#a-b-c-d).", remove},
    };
    return all;
}

const Command* findCommand(const std::string& name) {
    for (const Command& command : commands())
        if (name == command.name) return &command;
    // main reports a null result as an unknown command. Names must match exactly, case included.
    return nullptr;
}

}  // namespace kadata
