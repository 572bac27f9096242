// A string in the store file whose code units are not text of its encoding
// (damage on disk, or another program writing the file): reading the object
// reports a DataError, and the next use reports it again. UTF-8 text is
// reported with the column it is in, as a value of the wrong form is; the
// string's own refusal of it (a C++ std::invalid_argument) does not escape
// from the store.
//
// The file is made by the store; one value at a time is then overwritten
// with SQLite's own interface: a UTF-8 column, a UTF-16 and a UTF-32 one,
// and a string held inside a list.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "store_faults/FaultTestSupport.h"
#include "vela/data/DataComponent.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace fault_test;
using object_test::Access;
using vela::data::Object;
using vela::data::Variable;

namespace {

template <class T>
object_test::Specification standard() {
    return object_test::Specification(vela::data::SpecificationForBase<T>::get());
}

Variable holding(const vela::data::Accessor& handle) {
    Variable v;
    Access::setVariable(v, nullptr, nullptr, handle.adaptor());
    return v;
}

void makeStore() {
    vela::data::Class item = vela::data::ClassBuilder("text.Item")
                                 .addAttribute("name", standard<vela::data::Utf8String>())
                                 .addAttribute("wide", standard<vela::data::Utf16String>())
                                 .addAttribute("full", standard<vela::data::Utf32String>())
                                 .addAttribute("words", object_test::list(standard<vela::data::Utf8String>()))
                                 .build();
    vela::schema_provider::SchemaProvider::defaultPersistentProvider()->activateClass(item);
    Object o = vela::data::createPersistentObject(item);
    Access::get<vela::data::Utf8String>(o["name"]).set("plain");
    Access::get<vela::data::Utf16String>(o["wide"]).set("wide");
    Access::get<vela::data::Utf32String>(o["full"]).set("full");
    vela::data::Utf8String word = vela::data::createUtf8String();
    word.set("word");
    Access::get<vela::data::List>(o["words"]).append(holding(word));
}

// In a child: the object's JSON, or the report; anything else ends the
// child with what it was.
std::string readObject() {
    try {
        vela::data::Sequence scan = vela::data::createScanSequence(0, "text.Item");
        std::string seen;
        while (scan.next()) {
            Object o = Access::get<Object>(scan.current());
            std::ostringstream out;
            holding(o).toJSON(out, false, false, 0, nullptr);
            seen += out.str();
        }
        return seen;
    } catch (const vela::error::Exception& e) {
        if (e.error()->component() != &vela::data::DataComponent::instance()) leave(2, e.what());
        return std::string("reported: ") + e.what();
    } catch (const std::exception& e) {
        leave(3, std::string("not a DataError: ") + e.what());
    }
}

// The one column of `table` named after `attribute`.
std::string column(const std::string& path, const std::string& table, const char* attribute) {
    const std::string query =
        "SELECT name FROM pragma_table_info('" + table + "') WHERE name LIKE '" + attribute + "#%'";
    return sql(path, query.c_str());
}

// Writes `bytes` into `column` of every row of `table`, as TEXT or as a BLOB.
void overwrite(const std::string& path, const std::string& table, const std::string& column,
               const std::string& bytes, bool asText) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string update = "UPDATE \"" + table + "\" SET \"" + column + "\" = ?";
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, update.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (asText)
        sqlite3_bind_text(statement, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_blob(statement, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

template <class Unit>
std::string unitBytes(const std::vector<Unit>& units) {
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(Unit));
}

// The list's blob with the string's text "word" given a byte that is no UTF-8.
std::string listWithBadWord(const std::string& path, const std::string& table, const std::string& column) {
    const std::string query = "SELECT hex(\"" + column + "\") FROM \"" + table + "\"";
    const std::string hex = sql(path, query.c_str());
    std::string blob;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) blob += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    const std::size_t at = blob.find("word");
    if (at == std::string::npos) return std::string();
    blob[at + 1] = '\xFF';
    return blob;
}

TEST(TextThatIsNotText, AStringThatIsNotTextOfItsEncodingIsReportedWhereItIs) {
    const TempFolder folder("text");
    ASSERT_FALSE(folder.path().empty());
    const std::string made = folder.file("made.sqlite");
    const std::string errors = folder.file("errors.txt");
    Outcome outcome = inChild(made, errors, 60, makeStore);
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    ASSERT_EQ(sql(made, "PRAGMA journal_mode = DELETE"), "delete");
    const std::string table = sql(made, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'text.Item:%'");
    ASSERT_FALSE(table.empty());
    const std::string original = contents(made);

    const std::string words = column(made, table, "words");
    const std::string badList = listWithBadWord(made, table, words);
    ASSERT_FALSE(badList.empty());
    const struct {
        const char* attribute;
        std::string bytes;
        bool asText;
        const char* expected;  // in the report
    } cases[] = {
        {"name", "bad \xC3(", true, "column \"name#"},
        {"wide", unitBytes<char16_t>({u'w', 0xD800, u'x'}), false, "Invalid UTF-16 string"},
        {"full", unitBytes<char32_t>({U'f', 0x300000}), false, "Invalid UTF-32 string"},
        {"words", badList, false, "The store file holds an unreadable value"},
    };
    const std::string copy = folder.file("copy.sqlite");
    const std::string read = folder.file("read.txt");
    // Unchanged, the copy reads as made.
    writeFile(copy, original);
    outcome = inChild(copy, errors, 60, [&] { writeFile(read, readObject()); });
    ASSERT_TRUE(outcome.ok()) << outcome.describe();
    EXPECT_EQ(contents(read), "{\"__identifier__\":\"#0-0-0-1\",\"name\":\"plain\",\"wide\":\"wide\",\"full\":\"full\","
                              "\"words\":[\"word\"]}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        removeStore(copy);
        writeFile(copy, original);
        overwrite(copy, table, column(copy, table, c.attribute), c.bytes, c.asText);
        outcome = inChild(copy, errors, 60, [&] {
            // Reported, and again on the next use.
            writeFile(read, readObject() + "\n" + readObject());
        });
        if (!outcome.ok()) {
            ADD_FAILURE() << outcome.describe();
            continue;
        }
        const std::string reported = contents(read);
        const std::string first = reported.substr(0, reported.find('\n'));
        EXPECT_EQ(first.rfind("reported: ", 0), 0u) << reported;
        EXPECT_NE(first.find(c.expected), std::string::npos) << reported;
        EXPECT_EQ(reported.substr(reported.find('\n') + 1, 10), "reported: ") << reported;
    }
}

}  // namespace
