/*
 * Puts a database behind the transient provider: memory answers first, and rows are read or
 * written only when memory is not enough. A lookup tries the base class, takes lock_, tries again,
 * and then lets readClass build a TransientClass from the rows and file it under its stored
 * number. A change takes lock_, opens a Transaction, takes the schema lock and alters the rows.
 * New classes and properties are filed in memory after the commit, while renames and deletions run
 * the base class's method before it. lock_ guards connection_ and propertiesRead_, and calls
 * qualified with TransientSchemaProvider reach memory alone, where the overrides here would go on
 * to the file.
 */
#include "PersistentSchemaProvider.h"

#include <cstdint>
#include <vector>

#include "DataSpecificationText.h"
#include "StoreFile.h"
#include "vela/data/DataError.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/ClassStatus.h"
#include "vela/schema_provider/transient/TransientClass.h"

namespace schema_model_provider {

namespace {

using vela::data::Class;
using vela::schema_provider::transient::TransientClass;
using Lock = std::lock_guard<std::recursive_mutex>;

// The key of the one counter row that classes and properties share. Under another key the counting
// would start again at the first number, and numbers already stored would be handed out a second
// time.
const char* const CounterName = "schema 1";

// Class names are written with "." between scopes; "a::B" means "a.B".
std::string normalisedName(const char* name) {
    // After a replacement the "." stands at `at`, so the search goes on one place further.
    // "a::b::C" becomes "a.b::C" and then "a.b.C"; a name already written with dots comes back
    // unchanged.
    std::string result(name);
    for (std::string::size_type at = result.find("::"); at != std::string::npos; at = result.find("::", at + 1))
        result.replace(at, 2, ".");
    return result;
}

// An empty name is refused like a null one. The callers run this before they take the lock or
// build strings from the name, which a null pointer would not allow.
void requireName(const char* name, const char* argument) {
    if (name == nullptr || *name == '\0')
        vela::data::report(vela::data::DataError::InvalidArgument, "Null argument", argument);
}

}  // namespace

// The base class numbers from 1 << 28, which is 0x10000000: the schema number sits above the low
// 28 bits, and those count within the schema. No connection is opened here.
PersistentSchemaProvider::PersistentSchemaProvider()
    : TransientSchemaProvider(SCHEMA_NUMBER << 28), propertiesRead_(false) {}

PersistentSchemaProvider::~PersistentSchemaProvider() = default;

const char* PersistentSchemaProvider::name() const { return DEFAULT_PERSISTENT_PROVIDER_NAME; }

unsigned PersistentSchemaProvider::schemaNumber() const { return SCHEMA_NUMBER; }

const vela::data_store::DataStoreAdaptor* PersistentSchemaProvider::dataStore() const {
    return vela::data_store::DataStoreAdaptor::defaultPersistentDataStore();
}

// The member is assigned only when openStore has returned, so a failure thrown there leaves it
// null and the next call opens again.
vela::store::Connection& PersistentSchemaProvider::connection() {
    if (connection_ == nullptr) connection_ = vela::store::openStore();
    return *connection_;
}

// Must run inside the caller's open transaction: if that rolls back, the counter goes back with
// it, and no number is spent on a row that was never kept.
unsigned PersistentSchemaProvider::takeNumber() {
    vela::store::Connection& file = connection();
    // Taken and counted on in one statement, so that processes taking
    // numbers at once each get their own whatever the database's locking.
    const unsigned long long first = static_cast<unsigned long long>(SCHEMA_NUMBER) << 28;
    unsigned long long next = first;
    {
        // The row holds the next number to hand out. The first call inserts 0x10000001, gets it
        // back and answers 0x10000000; the second finds the row, raises it to 0x10000002 and
        // answers 0x10000001. The value bound as ?2 matters only for that first insert.
        vela::store::Use take(file,
                              "INSERT INTO counters(name, value) VALUES(?1, ?2) ON CONFLICT(name)"
                              " DO UPDATE SET value = counters.value + 1 RETURNING value");
        take->bind(1, std::string(CounterName)).bind(2, static_cast<std::int64_t>(first + 1));
        if (!take->step()) file.failWith("its counter of numbers answered nothing");
        next = static_cast<unsigned long long>(take->integer(0)) - 1;
    }
    // The last number that passes is 0x1FFFFFFF. The one after it, 0x20000000, gives 2 when
    // shifted and would belong to the next schema, so it is reported before it can be written to a
    // row.
    if ((next >> 28) != SCHEMA_NUMBER) {
        const std::string message = "The class numbers of schema " + std::to_string(SCHEMA_NUMBER) + " are used up";
        vela::error::Error::overflow(message.c_str(), name());
    }
    return static_cast<unsigned>(next);
}

// The checks run from cheap to costly: status and type, the name in memory, the specifications as
// text, and only then the file. The class is filed in memory last, after the commit, so no other
// thread finds a class here whose rows could still be rolled back.
void PersistentSchemaProvider::activateClass(Class theClass) {
    if (theClass.status() != vela::data::ClassStatus::Unactivated)
        vela::data::report(vela::data::DataError::CannotRepresentActivated);
    // The attributes and superclass are read through TransientClass, so a class with any other
    // adaptor cannot be stored.
    auto* definition = dynamic_cast<TransientClass*>(theClass.adaptor());
    if (definition == nullptr)
        vela::data::report(vela::data::DataError::InvalidArgument,
                           "Only classes made with ClassBuilder can be activated", "theClass");
    const std::string className = definition->name();
    Lock lock(lock_);
    // A name taken here leaves the class as it is.
    if (!className.empty() && TransientSchemaProvider::lookupClass(className.c_str(), false)) return;
    // Every specification is written before anything is kept, so a type the
    // file cannot hold leaves nothing behind.
    struct Row {
        std::string name;
        unsigned id;
        std::string specification;
    };
    // The index in this vector becomes the position column, which readClass sorts by to restore
    // the attribute order.
    std::vector<Row> rows;
    for (unsigned position = 0; position < definition->numberOfAttributes(); ++position) {
        vela::data_adaptor::Attribute* attribute = definition->attribute(position);
        rows.push_back(Row{attribute->name() ? attribute->name() : "", attribute->id(),
                           vela::sqlite::specificationToText(attribute->attributeValueSpecification())});
    }
    vela::store::Connection& file = connection();
    vela::store::Transaction transaction(file);
    // Taken before the name is checked and held until the transaction ends, so the answer to that
    // check still holds when the row is inserted.
    file.lockLayout(vela::store::LayoutOfSchema);
    // So does a name another process has taken, looked for under the write
    // lock, so that two processes activating one name at once cannot both
    // take it.
    if (!className.empty() && readClassNamed(className)) return;
    // Comes after the name check, so a name already taken uses up no number. The early return
    // above leaves the transaction uncommitted, and its destructor rolls it back.
    const unsigned number = takeNumber();
    {
        vela::store::Use insert(file,
                                 "INSERT INTO classes(number, name, filed_name, superclass, status, referenceable)"
                                 " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        insert->bind(1, static_cast<std::int64_t>(number)).bind(2, className);
        // A class without a name gets NULL, which no "filed_name = ?" comparison matches in SQL,
        // so it can be found by number only.
        if (className.empty())
            insert->bindNull(3);
        else
            insert->bind(3, className);
        // A null and an empty superclass name are both stored as NULL, and readClass then sets no
        // superclass.
        const char* superclass = definition->superclassName();
        if (superclass == nullptr || *superclass == '\0')
            insert->bindNull(4);
        else
            insert->bind(4, std::string(superclass));
        insert->bind(5, static_cast<std::int64_t>(vela::data::ClassStatus::Activated))
            .bind(6, static_cast<std::int64_t>(definition->isReferenceable() ? 1 : 0))
            .run();
    }
    for (std::size_t position = 0; position < rows.size(); ++position) {
        vela::store::Use insert(file,
                                 "INSERT INTO attributes(class_number, position, name, id, specification)"
                                 " VALUES(?1, ?2, ?3, ?4, ?5)");
        insert->bind(1, static_cast<std::int64_t>(number))
            .bind(2, static_cast<std::int64_t>(position))
            .bind(3, rows[position].name)
            .bind(4, static_cast<std::int64_t>(rows[position].id))
            .bind(5, rows[position].specification)
            .run();
    }
    transaction.commit();
    fileClass(theClass, number, className.empty() ? nullptr : className.c_str());
}

// Needs lock_ held, and expects the caller to have looked in memory first. The row's columns are
// copied out and the statement reset before the attributes are read and the class is built.
Class PersistentSchemaProvider::readClass(unsigned number) {
    vela::store::Connection& file = connection();
    std::string className;
    std::string filedName;
    std::string superclass;
    bool filed = false;
    long long status = 0;
    bool referenceable = true;
    {
        vela::store::Use read(
            file, "SELECT name, filed_name, superclass, status, referenceable FROM classes WHERE number = ?1");
        read->bind(1, static_cast<std::int64_t>(number));
        if (!read->step()) return Class();
        className = read->text(0);
        // The name a class is found by can differ from the name it was made with: after a rename
        // from A to B the row has name A and filed_name B. NULL marks a class with no such name,
        // either unnamed or deleted, and filedName is then not used.
        filed = !read->isNull(1);
        filedName = read->text(1);
        superclass = read->text(2);
        status = read->integer(3);
        referenceable = read->integer(4) != 0;
    }
    struct Row {
        std::string name;
        unsigned id;
        std::string specification;
    };
    std::vector<Row> rows;
    {
        vela::store::Use read(
            file, "SELECT name, id, specification FROM attributes WHERE class_number = ?1 ORDER BY position");
        read->bind(1, static_cast<std::int64_t>(number));
        while (read->step())
            rows.push_back(Row{read->text(0), static_cast<unsigned>(read->integer(1)), read->text(2)});
    }
    auto* made = new TransientClass(className.c_str());
    Class handle(made);
    if (!superclass.empty()) made->setSuperclassName(superclass.c_str());
    made->setReferenceable(referenceable);
    // Classes in the specifications are found by number, lazily: a class
    // that refers to itself or to one not read yet reads here fine.
    for (const Row& row : rows)
        made->addAttribute(row.name.c_str(), row.id, vela::sqlite::specificationFromText(row.specification));
    // Filing can fail for two reasons. If the number is already present, that class is returned
    // and the new one is dropped, so one number keeps one class in memory. Otherwise the name is
    // the obstacle, and the class is filed by number alone.
    if (!fileClass(handle, number, filed ? filedName.c_str() : nullptr)) {
        // Read meanwhile, or its name is held by a class of this process.
        Class present = TransientSchemaProvider::lookupClass(number);
        if (present) return present;
        fileClass(handle, number, nullptr);
    }
    // Deleted classes keep their rows, so an object's class number can still lead to its class,
    // which is marked as deleted here.
    if (status == vela::data::ClassStatus::Deleted) made->markDeleted();
    return handle;
}

// Matches filed_name, not name, so a renamed class is found under its new name only. The name must
// already be in the dotted form.
Class PersistentSchemaProvider::readClassNamed(const std::string& className) {
    long long number = 0;
    {
        vela::store::Use read(connection(), "SELECT number FROM classes WHERE filed_name = ?1");
        read->bind(1, className);
        if (!read->step()) return Class();
        number = read->integer(0);
    }
    return readClass(static_cast<unsigned>(number));
}

// Collects the numbers first, so that the listing statement is finished before readClass runs its
// own queries.
void PersistentSchemaProvider::readAllClasses() {
    std::vector<unsigned> numbers;
    {
        vela::store::Use read(connection(), "SELECT number FROM classes ORDER BY number");
        while (read->step()) numbers.push_back(static_cast<unsigned>(read->integer(0)));
    }
    // Classes already in memory are skipped, which keeps the handles the application holds valid
    // as the one copy of each number.
    for (unsigned number : numbers)
        if (!TransientSchemaProvider::lookupClass(number)) readClass(number);
}

// Reads the table once per provider. Properties that other processes add later are picked up by
// name in findOrAddProperty.
void PersistentSchemaProvider::readAllProperties() {
    if (propertiesRead_) return;
    struct Row {
        std::string name;
        unsigned id;
        std::string specification;
    };
    std::vector<Row> rows;
    {
        vela::store::Use read(connection(), "SELECT name, id, specification FROM properties ORDER BY id");
        while (read->step())
            rows.push_back(Row{read->text(0), static_cast<unsigned>(read->integer(1)), read->text(2)});
    }
    for (const Row& row : rows)
        fileProperty(row.name.c_str(), row.id, vela::sqlite::specificationFromText(row.specification).get());
    // Set only after the whole table is filed, so a failure part of the way leaves it false and
    // the next call reads again.
    propertiesRead_ = true;
}

// The inner block releases lock_ before the base class makes the sequence, so the lock covers only
// the reading from the file.
vela::data_adaptor::Sequence* PersistentSchemaProvider::classes() {
    {
        Lock lock(lock_);
        readAllClasses();
    }
    return TransientSchemaProvider::classes();
}

vela::data_adaptor::Sequence* PersistentSchemaProvider::properties() {
    {
        Lock lock(lock_);
        readAllProperties();
    }
    return TransientSchemaProvider::properties();
}

// Looks in three places before making anything: memory without the lock, memory again once the
// table has been read under it, and the rows of that name under the schema lock. A property
// matches by name and specification together, so one name may have several rows.
vela::data_adaptor::Property* PersistentSchemaProvider::findOrAddProperty(
    const char* propertyName, vela::data::DataSpecification* specification) {
    if (vela::data_adaptor::Property* found = findProperty(propertyName, specification)) return found;
    Lock lock(lock_);
    readAllProperties();
    if (vela::data_adaptor::Property* found = findProperty(propertyName, specification)) return found;
    // Written out before the transaction starts, so a specification that cannot be turned into
    // text fails without holding the file's write lock.
    const std::string text = vela::sqlite::specificationToText(specification);
    vela::store::Connection& file = connection();
    vela::store::Transaction transaction(file);
    file.lockLayout(vela::store::LayoutOfSchema);
    // Another process may have made it meanwhile.
    {
        vela::store::Use read(file, "SELECT id, specification FROM properties WHERE name = ?1 ORDER BY id");
        read->bind(1, std::string(propertyName));
        std::vector<std::pair<unsigned, std::string>> made;
        while (read->step()) made.emplace_back(static_cast<unsigned>(read->integer(0)), read->text(1));
        // Ends the read before the rows are filed and before the insert below; the results are
        // already copied into `made`.
        read->reset();
        for (const auto& each : made) {
            vela::data_adaptor::Property* property =
                fileProperty(propertyName, each.first, vela::sqlite::specificationFromText(each.second).get());
            (void)property;
        }
        // Returning here rolls back a transaction that has written nothing, so only the lock is
        // given up.
        if (vela::data_adaptor::Property* found = findProperty(propertyName, specification)) return found;
    }
    // Drawn from the same counter as class numbers: if a class has just taken 0x10000000, the
    // property gets 0x10000001.
    const unsigned id = takeNumber();
    {
        vela::store::Use insert(file, "INSERT INTO properties(id, name, specification) VALUES(?1, ?2, ?3)");
        insert->bind(1, static_cast<std::int64_t>(id)).bind(2, std::string(propertyName)).bind(3, text).run();
    }
    transaction.commit();
    return fileProperty(propertyName, id, specification);
}

void PersistentSchemaProvider::renameClass(const char* oldName, const char* newName) {
    requireName(oldName, "oldName");
    requireName(newName, "newName");
    // The lookups below take this lock again on the same thread, which is why it is a recursive
    // mutex.
    Lock lock(lock_);
    // Both names as the file knows them, so the checks below see them.
    lookupClass(oldName, false);
    lookupClass(newName, false);
    vela::store::Transaction transaction(connection());
    connection().lockLayout(vela::store::LayoutOfSchema);
    {
        // Only filed_name changes; the name column keeps the name the class was made with. If no
        // row has the old name, nothing is updated and the base class's call decides what to
        // report.
        vela::store::Use update(connection(), "UPDATE classes SET filed_name = ?1 WHERE filed_name = ?2");
        update->bind(1, normalisedName(newName)).bind(2, normalisedName(oldName)).run();
    }
    // Runs before the commit, so that if it throws, the transaction's destructor undoes the update
    // and file and memory still agree.
    TransientSchemaProvider::renameClass(oldName, newName);
    transaction.commit();
}

void PersistentSchemaProvider::deleteClass(const char* className) {
    requireName(className, "name");
    Lock lock(lock_);
    // Brings a class known only to the file into memory, so the base class's call below finds it.
    lookupClass(className, false);
    vela::store::Transaction transaction(connection());
    connection().lockLayout(vela::store::LayoutOfSchema);
    {
        // The row stays, with its number and attributes. Clearing filed_name frees the name, so a
        // new class can be activated under it with a number of its own.
        vela::store::Use update(connection(),
                                 "UPDATE classes SET filed_name = NULL, status = ?1 WHERE filed_name = ?2");
        update->bind(1, static_cast<std::int64_t>(vela::data::ClassStatus::Deleted))
            .bind(2, normalisedName(className))
            .run();
    }
    TransientSchemaProvider::deleteClass(className);
    transaction.commit();
}

void PersistentSchemaProvider::renameAttribute(const char* className, const char* oldName, const char* newName) {
    requireName(className, "className");
    requireName(oldName, "oldName");
    requireName(newName, "newName");
    Lock lock(lock_);
    // The rows are keyed by class number, so the name is resolved to one first. When no class has
    // the name, the file is left alone and the base class's call handles the case.
    const Class theClass = lookupClass(className, false);
    vela::store::Transaction transaction(connection());
    connection().lockLayout(vela::store::LayoutOfSchema);
    if (theClass) {
        vela::store::Use update(connection(),
                                 "UPDATE attributes SET name = ?1 WHERE class_number = ?2 AND name = ?3");
        update->bind(1, std::string(newName))
            .bind(2, static_cast<std::int64_t>(theClass.classNumber()))
            .bind(3, std::string(oldName))
            .run();
    }
    TransientSchemaProvider::renameAttribute(className, oldName, newName);
    transaction.commit();
}

void PersistentSchemaProvider::deleteAttribute(const char* className, const char* attributeName) {
    requireName(className, "className");
    requireName(attributeName, "attribute");
    Lock lock(lock_);
    const Class theClass = lookupClass(className, false);
    vela::store::Transaction transaction(connection());
    connection().lockLayout(vela::store::LayoutOfSchema);
    if (theClass) {
        const auto number = static_cast<std::int64_t>(theClass.classNumber());
        // Stays -1 when the class has no attribute of that name; the rows are then untouched and
        // the base class's call handles the case.
        long long position = -1;
        {
            vela::store::Use read(connection(),
                                   "SELECT position FROM attributes WHERE class_number = ?1 AND name = ?2");
            read->bind(1, number).bind(2, std::string(attributeName));
            if (read->step()) position = read->integer(0);
        }
        if (position >= 0) {
            {
                vela::store::Use remove(connection(),
                                         "DELETE FROM attributes WHERE class_number = ?1 AND position = ?2");
                remove->bind(1, number).bind(2, static_cast<std::int64_t>(position)).run();
            }
            // One row at a time from the lowest, so that no two rows ever
            // share a position.
            std::vector<long long> later;
            {
                vela::store::Use read(connection(),
                                       "SELECT position FROM attributes WHERE class_number = ?1 AND position > ?2"
                                       " ORDER BY position");
                read->bind(1, number).bind(2, static_cast<std::int64_t>(position));
                while (read->step()) later.push_back(read->integer(0));
            }
            // Closes the gap so that positions stay consecutive. Deleting position 1 of 0 to 3
            // leaves 0, 2 and 3; 2 moves to 1, and then 3 moves to the 2 just vacated.
            for (long long each : later) {
                vela::store::Use move(connection(),
                                       "UPDATE attributes SET position = ?1 WHERE class_number = ?2 AND position = ?3");
                move->bind(1, static_cast<std::int64_t>(each - 1)).bind(2, number).bind(3, static_cast<std::int64_t>(each)).run();
            }
        }
    }
    TransientSchemaProvider::deleteAttribute(className, attributeName);
    transaction.commit();
}

// The first look avoids lock_ for classes already in memory. The second is needed because another
// thread may have read the class while this one waited.
Class PersistentSchemaProvider::lookupClass(unsigned classNumber) {
    if (Class found = TransientSchemaProvider::lookupClass(classNumber)) return found;
    // A number such as 0x10000005 gives 1 when shifted and belongs here. Numbers of other schemas
    // are answered with an empty class without opening the file.
    if ((classNumber >> 28) != SCHEMA_NUMBER) return Class();
    Lock lock(lock_);
    if (Class found = TransientSchemaProvider::lookupClass(classNumber)) return found;
    return readClass(classNumber);
}

Class PersistentSchemaProvider::lookupClass(const char* className, bool lookupFlag) {
    if (Class found = TransientSchemaProvider::lookupClass(className, lookupFlag)) return found;
    Lock lock(lock_);
    if (Class found = TransientSchemaProvider::lookupClass(className, lookupFlag)) return found;
    // A name missing from memory is asked of the file on each call, since another process may have
    // activated it since the last one. lookupFlag affects only the search in memory.
    return readClassNamed(normalisedName(className));
}

}  // namespace schema_model_provider
