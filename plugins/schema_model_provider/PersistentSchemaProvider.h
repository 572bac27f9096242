// The default persistent schema provider, kept in the store's database (an
// SQLite file or a PostgreSQL server, StoreFile.h).
//
// It answers under its own name ("Persistent"), its own schema number (1,
// so its classes are numbered from 0x10000000 upwards) and for the objects
// of the persistent store: its dataStore() is the store registered as
// "Persistent" by the persistent data store plug-in, looked up when it is
// first asked for rather than at load, so that loading this plug-in never
// loads the other.
//
// It keeps the classes it activates, and the properties it makes, in the
// store file (StoreFile.h) that the persistent data store uses: each class
// with its name, the name it is found by, number, superclass, status,
// referenceable flag and attributes (name, id, position and value
// specification as text, DataSpecificationText.h); each property with its name,
// id and specification. In memory it works as the transient provider does
// (it is one, with the numbering taken over); a class or property that this
// process has not met yet is read from the file when it is looked up, by
// name or by number, and the whole schema when the classes or properties are
// listed. Numbers are handed out in a write transaction of the file, from a
// counter kept there and counted on in the statement that reads it, so no
// two classes or properties of any two processes get one number. Changes of
// the schema are made under the store's schema lock (on a server; an SQLite
// file's write lock is one already), one process at a time. A class name that another process has activated already
// is taken: activating a second class of that name leaves it Unactivated,
// as for a name taken in this process, and the first becomes findable here.
// Renaming and deleting classes and attributes change the file too, in the
// same transaction as the change in memory.
//
// The file is opened on first need; a file that cannot be used is reported
// then (with its name and the cause) by the call that needed it, and the
// next call tries again.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "StoreConnection.h"
#include "vela/schema_provider/transient/TransientSchemaProvider.h"

namespace schema_model_provider {

class PersistentSchemaProvider : public vela::schema_provider::transient::TransientSchemaProvider {
public:
    static const unsigned SCHEMA_NUMBER = 1;

    PersistentSchemaProvider();
    ~PersistentSchemaProvider() override;

    // "Persistent".
    const char* name() const override;
    unsigned schemaNumber() const override;
    // The persistent store; reports what the store registry reports when the
    // persistent data store plug-in cannot be loaded, and answers null when
    // the plug-in loaded but registered no store.
    const vela::data_store::DataStoreAdaptor* dataStore() const override;

    vela::data_adaptor::Sequence* classes() override;
    vela::data_adaptor::Sequence* properties() override;
    vela::data_adaptor::Property* findOrAddProperty(const char* name,
                                                    vela::data::DataSpecification* specification) override;
    void activateClass(vela::data::Class theClass) override;
    void renameClass(const char* oldName, const char* newName) override;
    void deleteClass(const char* name) override;
    void renameAttribute(const char* className, const char* oldName, const char* newName) override;
    void deleteAttribute(const char* className, const char* attributeName) override;
    vela::data::Class lookupClass(unsigned classNumber) override;
    vela::data::Class lookupClass(const char* name, bool lookupFlag) override;

private:
    // Called with the lock held.
    vela::store::Connection& connection();
    // The next number of the schema, taken from the file's counter inside
    // the caller's transaction.
    unsigned takeNumber();
    // Reads the class with that number, or found by that name, into memory;
    // an empty class when the file has none.
    vela::data::Class readClass(unsigned number);
    vela::data::Class readClassNamed(const std::string& name);
    void readAllClasses();
    void readAllProperties();

    std::recursive_mutex lock_;
    std::unique_ptr<vela::store::Connection> connection_;
    bool propertiesRead_;
};

}  // namespace schema_model_provider
