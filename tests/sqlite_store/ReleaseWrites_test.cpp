// What an object of the store writes when its last handle goes. A value
// changed through a handle the object never saw (an element of a list or
// map bound to a Variable, a string handle, a value of an embedded object,
// a reference of an embedded object) is in the row once the object is let
// go of, inside a change group or outside one. An object that was only read
// writes nothing then and raises no event: a change another connection made
// to its row meanwhile is still there afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/events/ObjectEventListener.h"
#include "vela/data/events/ObjectEvents.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"

using namespace store_file_test;
using object_test::Access;
using object_test::freeValue;
using object_test::write;
using vela::data::Class;
using vela::data::List;
using vela::data::Map;
using vela::data::Object;
using vela::data::Utf8String;
using vela::data::Variable;
using vela::data_store::ChangeGroup;

namespace {

// The steps run in fresh processes, which report a failure by their exit.
void same(const std::string& actual, const std::string& expected, const std::string& what) {
    // On a mismatch the process ends here with status 1. std::_Exit need not flush stdio, so the
    // message is flushed by hand first. It also runs no destructors, so objects still held are not
    // let go of on the way out.
    if (actual == expected) return;
    std::fprintf(stderr, "%s: \"%s\", expected \"%s\"\n", what.c_str(), actual.c_str(), expected.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// released.R embeds released.Home, and Home refers back to R, so one of the two has to be named
// before it exists. Home goes first and carries the reference to R by name.
void defineClasses() {
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    // Finding R means both classes are already there, since R is activated last. This is the path
    // a later process takes on the same file, where defining them again would be wrong for the
    // test.
    if (provider->lookupClass("released.R", false)) return;
    activatePersistent(vela::data::ClassBuilder("released.Home")
                           .addAttribute("street", standard<Utf8String>())
                           .addAttribute("numbers", object_test::list(object_test::int32()))
                           .addAttribute("next", object_test::referenceTo("released.R"))
                           .build());
    activatePersistent(vela::data::ClassBuilder("released.R")
                           .addAttribute("n", object_test::int32())
                           .addAttribute("name", standard<Utf8String>())
                           .addAttribute("tags", object_test::list(standard<Utf8String>()))
                           .addAttribute("scores", mapOf(object_test::int32(), object_test::int32()))
                           .addAttribute("home", object_test::embedded("released.Home"))
                           .build());
}

// A handle that is not bound and a string that is null both give "(null)", while an empty string
// gives nothing, so the two cases stay apart in a compared line.
std::string text(const Variable& bound) {
    const Utf8String string = Access::get<Utf8String>(bound);
    return string && !string.isNull() ? string.get() : "(null)";
}

// Everything the object holds, as one line.
std::string contents(Object object) {
    // The line is n, name, tags, scores, then the street, numbers and reference of the embedded
    // object. An object from makeOne(1, "one", "a") gives "1 one [a,b] {1:10;} one street [1,2]
    // none". The expected texts below are compared with it whole, so a change in this format has
    // to be made in them too.
    std::string out = std::to_string(Access::get<int>(object["n"])) + " " + text(object["name"]) + " [";
    List tags = Access::get<List>(object["tags"]);
    // This one Variable is rebound for each element of tags and, further down, of numbers. What it
    // yields has to be used before the next elementAt.
    Variable element;
    for (unsigned long long i = 0; i < tags.size(); ++i) {
        tags.elementAt(i, element);
        out += (i ? "," : "") + text(element);
    }
    out += "] {";
    Map scores = Access::get<Map>(object["scores"]);
    // The map is asked for the keys 1 and 2 in turn instead of being walked, so the text does not
    // depend on the map's own order. makeOne adds key 1 alone; key 2 would show an entry that
    // should not be there.
    for (int key = 1; key <= 2; ++key) {
        Variable value;
        if (!scores.containsKey(freeValue<int>(key))) continue;
        scores.getValue(freeValue<int>(key), value);
        out += std::to_string(key) + ":" + std::to_string(Access::get<int>(value)) + ";";
    }
    Object home = Access::get<Object>(object["home"]);
    out += "} " + text(home["street"]) + " [";
    List numbers = Access::get<List>(home["numbers"]);
    for (unsigned long long i = 0; i < numbers.size(); ++i) {
        numbers.elementAt(i, element);
        out += (i ? "," : "") + std::to_string(Access::get<int>(element));
    }
    // This tells whether the reference leads to an object, not which one it leads to.
    const vela::data::Reference next = Access::get<vela::data::Reference>(home["next"]);
    out += std::string("] ") + (next && next.isValid() ? "next" : "none");
    return out;
}

// A new object, written and let go of.
kaId makeOne(int n, const std::string& name, const std::string& tag) {
    // The handles are locals and gone on return, so the caller has just the id. The other values
    // follow from n, name and tag: makeOne(2, "two", "c") reads back as "2 two [c,b] {1:20;} two
    // street [2,3] none".
    Object made = vela::data::createPersistentObject(
        vela::schema_provider::SchemaProvider::defaultPersistentProvider()->lookupClass("released.R", false));
    write(made["n"], n);
    Access::get<Utf8String>(made["name"]).set(name.c_str());
    Utf8String tagText = vela::data::createUtf8String();
    Variable tagValue;
    // tagValue is bound to the adaptor of tagText, so setting tagText changes what tagValue
    // yields. That lets one pair serve both appends below, and it needs the list to take the text
    // as it stands at each append, as the expected "[a,b]" confirms.
    Access::setVariable(tagValue, nullptr, vela::data::SpecificationForBase<Utf8String>::get(), tagText.adaptor());
    List tags = Access::get<List>(made["tags"]);
    for (const char* each : {tag.c_str(), "b"}) {
        tagText.set(each);
        tags.append(tagValue);
    }
    Access::get<Map>(made["scores"]).add(freeValue<int>(1), freeValue<int>(n * 10));
    Object home = Access::get<Object>(made["home"]);
    Access::get<Utf8String>(home["street"]).set((name + " street").c_str());
    List numbers = Access::get<List>(home["numbers"]);
    numbers.append(freeValue<int>(n));
    numbers.append(freeValue<int>(n + 1));
    return vela::data::oidFor(made);
}

// The object `id` as the store holds it: it is let go of first (the next
// call into the store lets go of what the last one handed out), so it is
// read from the store again.
std::string stored(const kaId& id) {
    // The sequence is dropped unused; the call is made for its effect on what the store still
    // holds. The caller must have let its own handles to the object go before, or the values could
    // come from the held object and not from the row.
    vela::data::createScanSequence(0, "released.R");
    return contents(vela::data::objectFor(id, true));
}

// One way of changing an object without going through the object itself. `how` names the case in a
// failure message, and `after` is the whole line contents() must give for an object of makeOne(1,
// "one", "a") once `change` has run on it, so an unwanted change elsewhere in the object shows as
// well.
struct Change {
    const char* how;
    std::function<void(Object&)> change;
    const char* after;
};

// Both processes go through this table. The second matches objects to entries by position alone,
// so the order must be the same in both, and a new entry needs no other change than its own
// expected line.
const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"a bound element of a list of strings",
         [](Object& o) {
             // The list hands out its element 0 bound to the Variable, and the string taken from
             // that Variable is then set from "a" to "z". No method of the list or the object is
             // called for the write.
             Variable element;
             Access::get<List>(o["tags"]).elementAt(0, element);
             Access::get<Utf8String>(element).set("z");
         },
         "1 one [z,b] {1:10;} one street [1,2] none"},
        {"a bound value of a map",
         [](Object& o) {
             // getValue binds the value under key 1, and the write goes through that binding,
             // taking it from 10 to 77 without a call on the map.
             Variable value;
             Access::get<Map>(o["scores"]).getValue(freeValue<int>(1), value);
             write(value, 77);
         },
         "1 one [a,b] {1:77;} one street [1,2] none"},
        {"a string handle",
         [](Object& o) { Access::get<Utf8String>(o["name"]).set("renamed"); },
         "1 renamed [a,b] {1:10;} one street [1,2] none"},
        {"a string of the embedded object",
         [](Object& o) { Access::get<Utf8String>(Access::get<Object>(o["home"])["street"]).set("elsewhere"); },
         "1 one [a,b] {1:10;} elsewhere [1,2] none"},
        {"a bound element of a list of the embedded object",
         [](Object& o) {
             // Two levels down: element 1 of the embedded object's list goes from 2 to 9, while
             // its neighbour 1 must stay.
             Variable element;
             Access::get<List>(Access::get<Object>(o["home"])["numbers"]).elementAt(1, element);
             write(element, 9);
         },
         "1 one [a,b] {1:10;} one street [1,9] none"},
        {"a reference of the embedded object",
         [](Object& o) { Access::get<vela::data::Reference>(Access::get<Object>(o["home"])["next"]).set(o, true); },
         "1 one [a,b] {1:10;} one street [1,2] next"},
    };
    return table;
}

void changesAreWrittenOnRelease() {
    defineClasses();
    // Ungrouped objects are made first, then grouped ones, one for each entry of the table. The
    // next process counts on this order when it reads the objects back.
    for (const bool grouped : {false, true}) {
        for (const Change& each : changes()) {
            const kaId id = makeOne(1, "one", "a");
            {
                // The group is declared in both rounds so that its scope is the same. Committing
                // it at once ends it, which leaves the ungrouped round to make its change outside
                // a group. The object itself was made before the group in either case.
                ChangeGroup group;
                if (!grouped) group.commit();
                {
                    // This block exists for its closing brace: `read` is the last handle to the
                    // object, and the write under test happens once it is gone. Reading the row
                    // back inside the block would prove nothing about letting go.
                    Object read = vela::data::objectFor(id, true);
                    contents(read);  // everything read first, as a scan's reader does
                    each.change(read);
                }
                if (grouped) {
                    // First check of the grouped round: the value is read back while the group is
                    // still open. The check after the block then reads it again once the group is
                    // committed.
                    same(stored(id), each.after, std::string(each.how) + ", inside the group");
                    group.commit();
                }
            }
            same(stored(id), each.after, std::string(each.how) + (grouped ? ", after the group" : ""));
        }
    }
}

void changesOutliveTheProcess() {
    defineClasses();
    // The objects of the step before, in the order they were made.
    std::vector<std::string> found;
    // The whole scan is collected before anything is compared, so the number of objects is known
    // and a shortfall can be told from a wrong value.
    vela::data::Sequence scan = vela::data::createScanSequence(0, "released.R");
    while (scan.next()) found.push_back(contents(Access::get<Object>(scan.current())));
    // `at` runs on over both rounds: with six entries, index 7 is the second entry of the grouped
    // round. Running out of objects compares "(missing)" with the expected line and so ends the
    // process, without reading past the vector.
    std::size_t at = 0;
    for (int round = 0; round < 2; ++round)
        for (const Change& each : changes())
            same(at < found.size() ? found[at++] : "(missing)", each.after, std::string("next process: ") + each.how);
    // Too few objects have already failed in the loop, so this catches surplus ones, which would
    // leave found.size() above `at`.
    same(std::to_string(found.size()), std::to_string(at), "objects in the next process");
}

// Both steps work on the one store file, and the second has no objects to find unless the first
// has run.
TEST(ReleaseWrites, AChangeMadePastTheObjectIsWrittenWhenItIsLetGoOf) {
    TestStoreFile file("ReleaseChanged");
    EXPECT_IN_FRESH_PROCESS(changesAreWrittenOnRelease());
    EXPECT_IN_FRESH_PROCESS(changesOutliveTheProcess());
}

// ---- An object only read --------------------------------------------------------

// SQL run on the store through a connection of its own.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) : path_(path) {}

    // The answer is dropped, but a statement that fails still ends the process, since query()
    // checks it.
    void run(const std::string& sql) const { query(sql); }

    // The first column of the first row `sql` answers.
    std::string query(const std::string& sql) const {
        // A connection is opened and closed within each call, so none stays open, with a lock or
        // an unfinished statement, when the store next writes. The answer stays empty when there
        // is no row or its first column is NULL.
        std::string answer;
        if (onServer()) {
            PGconn* connection = PQconnectdb(path_.c_str());
            store_test::require(PQstatus(connection) == CONNECTION_OK, "a second connection to the server");
            PGresult* result = PQexec(connection, sql.c_str());
            const ExecStatusType status = PQresultStatus(result);
            // Comparing the error text with an empty string turns a failed statement into the
            // usual failure: same() prints the text along with the SQL and ends the process.
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) same(PQresultErrorMessage(result), "", sql);
            // An UPDATE reports PGRES_COMMAND_OK and has no tuples, so the answer stays empty. The
            // value is copied into the string here because PQclear frees the memory it points
            // into.
            if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) answer = PQgetvalue(result, 0, 0);
            PQclear(result);
            PQfinish(connection);
            return answer;
        }
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE a wrong path is an error; with it, SQLite would make a new
        // empty database and the queries would run on that.
        store_test::require(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
                            "a second connection to the file");
        // The store has its own connection to the file. If that holds a lock, SQLite keeps trying
        // for up to 10000 milliseconds before it answers SQLITE_BUSY.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) same(sqlite3_errmsg(db), "", sql);
        // A single step is enough for both uses: an UPDATE runs to its end and gives SQLITE_DONE,
        // and a SELECT gives its first row.
        const int step = sqlite3_step(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE) same(sqlite3_errmsg(db), "", sql);
        // SQLite returns a null pointer for a NULL column, and a std::string must not be assigned
        // from one.
        if (step == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text was copied above because finalizing makes the column pointer invalid.
        // Finalizing has to come before sqlite3_close, which refuses to close a connection that
        // still has a statement.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return answer;
    }

    // The name of the table of class `className`, and of its column of
    // attribute `attribute`, as SQL identifiers.
    std::string table(const std::string& className) const {
        // The colon after the class name ends the match there: 'released.R:%' does not find a
        // table of a class whose name merely starts with released.R.
        const std::string like = "'" + className + ":%'";
        return quoted(query(onServer() ? "SELECT table_name FROM information_schema.tables WHERE table_name LIKE " + like
                                       : "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE " + like));
    }
    // Columns are found by the attribute's name up to a '#'. For attribute n the pattern is 'n#%',
    // which leaves out the column of attribute name, although that starts with n too.
    std::string column(const std::string& className, const std::string& attribute) const {
        const std::string like = "'" + attribute + "#%'";
        std::string name = table(className);
        // table() returns the name in double quotes, as an identifier. The catalogue queries need
        // it as a string value in single quotes, so the first and last characters are cut off.
        const std::string plain = name.substr(1, name.size() - 2);
        return quoted(query(onServer() ? "SELECT column_name FROM information_schema.columns WHERE table_name = '" +
                                             plain + "' AND column_name LIKE " + like
                                       : "SELECT name FROM pragma_table_info('" + plain + "') WHERE name LIKE " + like));
    }

private:
    // The names contain characters such as '.', ':' and '#', which SQL does not accept in an
    // identifier without quotes.
    static std::string quoted(const std::string& name) { return "\"" + name + "\""; }

    // Given to PQconnectdb as a connection string when the store is on a server, and to
    // sqlite3_open_v2 as a file name otherwise.
    std::string path_;
};

// Records the events before and after a change as text, for example "changing n" and "changed n".
// Each event has two overloads, one with an adaptor and one with a Variable, and both are
// overridden so that either form is noted. Registration takes the listener's address, so it has to
// be unregistered before it is destroyed.
class AnyChange : public vela::data::ObjectEventListener {
public:
    std::vector<std::string> heard;

    void onAttributeValueChanging(vela::data_adaptor::Object*, vela::data_adaptor::Attribute* attribute,
                                  vela::data_adaptor::Adaptor*) override {
        heard.push_back(std::string("changing ") + attribute->name());
    }
    void onAttributeValueChanged(vela::data_adaptor::Object*, vela::data_adaptor::Attribute* attribute,
                                 vela::data_adaptor::Adaptor*) override {
        heard.push_back(std::string("changed ") + attribute->name());
    }
    void onAttributeValueChanging(vela::data_adaptor::Object*, vela::data_adaptor::Attribute* attribute,
                                  vela::data::Variable&) override {
        heard.push_back(std::string("changing ") + attribute->name());
    }
    void onAttributeValueChanged(vela::data_adaptor::Object*, vela::data_adaptor::Attribute* attribute,
                                 vela::data::Variable&) override {
        heard.push_back(std::string("changed ") + attribute->name());
    }
};

// The object is read in full, its row is changed through another connection while it is held, and
// then it is let go of. If letting go wrote anything back, the row would show the first object's
// values again in place of the second's.
void readOnlyWritesNothing(const std::string& path) {
    defineClasses();
    // Both objects are made before the listener is registered, so the writes that make them are
    // not among the events counted later.
    const kaId first = makeOne(1, "one", "a");
    const kaId second = makeOne(2, "two", "c");
    AnyChange listener;
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    // An embedded object's values belong to attributes of its own class, so listening to
    // released.R alone would miss changes to street, numbers and next.
    for (const char* className : {"released.R", "released.Home"}) {
        const Class theClass = provider->lookupClass(className, false);
        for (unsigned position = 0; position < theClass.numberOfAttributes(); ++position) {
            vela::data::registerForObjectPreChangeEvents(&listener, theClass.attribute(position));
            vela::data::registerForObjectPostChangeEvents(&listener, theClass.attribute(position));
        }
    }
    const OtherConnection other(path);
    const std::string table = other.table("released.R");
    // Becomes the SET list of the UPDATE, one part for each attribute: the column = (SELECT the
    // same column FROM the table WHERE kaid = the second object's id), joined by ", ". The
    // database copies the values itself, so nothing here has to know how a list, map or embedded
    // object is kept in its column.
    std::string copy;
    for (const char* attribute : {"n", "name", "tags", "scores", "home"}) {
        const std::string column = other.column("released.R", attribute);
        copy += std::string(copy.empty() ? "" : ", ") + column + " = (SELECT " + column + " FROM " + table +
                " WHERE kaid = " + std::to_string(second.value()) + ")";
    }
    // The first object takes the second's values underneath while it is
    // held; letting go of it must not put its own back.
    const std::string underneath =
        "UPDATE " + table + " SET " + copy + " WHERE kaid = " + std::to_string(first.value());
    // What makeOne(2, "two", "c") wrote: the score is 2 * 10 = 20, and the numbers are 2 and 2 +
    // 1.
    const std::string secondContents = "2 two [c,b] {1:20;} two street [2,3] none";

    // Joins the events noted since the last call and empties the list, so each check below covers
    // just the steps after the one before it.
    const auto heard = [&] {
        std::string all;
        for (const std::string& each : listener.heard) all += each + ";";
        listener.heard.clear();
        return all;
    };
    for (const bool byScan : {false, true}) {
        listener.heard.clear();
        {
            Object held;
            if (byScan) {
                // next() is called before `held` is tested, so the scan moves on once more after
                // the object is found. The sequence ends with this branch, leaving `held` to keep
                // the object through the change underneath.
                vela::data::Sequence scan = vela::data::createScanSequence(0, "released.R");
                while (scan.next() && !held) {
                    Object current = Access::get<Object>(scan.current());
                    if (vela::data::oidFor(current) == first) held = current;
                }
            } else {
                held = vela::data::objectFor(first, true);
            }
            store_test::require(static_cast<bool>(held), "the object is found");
            // Reading everything first matters beyond the comparison: the object now has the old
            // values in memory, which a needless write on release would put back over the new row.
            same(contents(held), "1 one [a,b] {1:10;} one street [1,2] none", "read");
            // Must run while `held` is alive; the closing brace after it is the release being
            // tested.
            other.run(underneath);
        }
        same(stored(first), secondContents,
             std::string("the row after an object read by ") + (byScan ? "a scan" : "identifier") + " was let go of");
        // Covers the reading, the release and also the fresh read that stored() has just made.
        same(heard(), "", "events of reading");
        // Back as it was for the next round, through the store.
        {
            // The row now has the second object's values, so the ones that differ are set back.
            // The second tag is "b" in both objects and needs no write. Like the changes in the
            // table above, most of these go through bound elements and string handles, and the row
            // is checked after the block has let the object go.
            Object restored = vela::data::objectFor(first, true);
            write(restored["n"], 1);
            Access::get<Utf8String>(restored["name"]).set("one");
            Variable element;
            // `element` is bound in turn to a tag, a score and two numbers; each write goes to
            // whatever it was bound to last.
            Access::get<List>(restored["tags"]).elementAt(0, element);
            Access::get<Utf8String>(element).set("a");
            Access::get<Map>(restored["scores"]).getValue(freeValue<int>(1), element);
            write(element, 10);
            Object home = Access::get<Object>(restored["home"]);
            Access::get<Utf8String>(home["street"]).set("one street");
            Access::get<List>(home["numbers"]).elementAt(0, element);
            write(element, 1);
            Access::get<List>(home["numbers"]).elementAt(1, element);
            write(element, 2);
        }
        same(stored(first), "1 one [a,b] {1:10;} one street [1,2] none", "restored");
        // The counterpart of the empty check above: the same listener does hear real writes, so
        // hearing nothing while reading means something. The call also empties the list for the
        // next round.
        store_test::require(!heard().empty(), "the restoring writes are heard");
    }

    // Read in a group, every value, by identifier and by a scan: no event,
    // and the rows as they were.
    {
        // Both ways of reaching an object are used within one group, and the commit must find
        // nothing to write for either of them.
        ChangeGroup group;
        contents(vela::data::objectFor(first, true));
        vela::data::Sequence scan = vela::data::createScanSequence(0, "released.R");
        while (scan.next()) contents(Access::get<Object>(scan.current()));
        group.commit();
    }
    same(heard(), "", "events of reading in a group");
    same(stored(first), "1 one [a,b] {1:10;} one street [1,2] none", "the first row after reading in a group");
    same(stored(second), secondContents, "the second row after reading in a group");
    // The listener is a local of this function, so its registrations have to go before it does.
    vela::data::unregisterObjectEventListener(&listener);
}

TEST(ReleaseWrites, AnObjectOnlyReadWritesNothingAndRaisesNoEvent) {
    TestStoreFile file("ReleaseRead");
    // The step needs the path as well as the store, because its second connection opens the same
    // store on its own.
    const std::string path = file.path();
    EXPECT_IN_FRESH_PROCESS(readOnlyWritesNothing(path));
}

}  // namespace
