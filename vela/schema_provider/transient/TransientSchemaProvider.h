// The schema provider that keeps classes and properties in memory.
//
// The transient provider is built into the library, reached through
// SchemaProvider::transientProvider(), and asked first whenever a class is
// looked up by name. It takes in the classes made with ClassBuilder
// (activateClass), numbers them from 0xF0000000 upwards (schema number 15),
// and keeps them, and the properties it makes, until the process ends:
// deleting a class only takes its name away.
//
// One counter numbers classes and properties alike: a class takes the
// counter's value and then advances it, a property advances it first and
// takes the new value. Class numbers stay distinct among classes, property
// ids among properties. Every number carries the provider's schema number in
// its top 4 bits; when the schema's numbers are used up, activateClass and
// findOrAddProperty report an overflow (vela::error::Error::overflow) and
// change nothing, rather than hand out a number of another schema (or 0).
//
// One lock guards the maps and the counter; every operation that reads or
// changes them holds it throughout, except the class and property sequences,
// which read the maps without it (see SchemaSequences.h).
//
// The schema model provider plug-in derives its in-memory providers from this
// class with a schema number, a name and a store of their own.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "vela/platform/Export.h"
#include "vela/schema_provider/Property.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace vela {
namespace schema_provider {
namespace transient {

class VELA_API TransientSchemaProvider : public SchemaProvider {
public:
    // The provider of the process; never null.
    static TransientSchemaProvider& instance();

    TransientSchemaProvider(const TransientSchemaProvider&) = delete;
    TransientSchemaProvider& operator=(const TransientSchemaProvider&) = delete;
    ~TransientSchemaProvider() override;

    // "Transient".
    const char* name() const override;
    data_adaptor::Sequence* classes() override;
    data_adaptor::Sequence* properties() override;
    // A property called `name` whose specification `specification` is
    // compatible with (without the class test), made when there is none. A
    // null or empty name reports DataError::InvalidArgument ("Null argument",
    // "name"), a null specification ("Null argument", "specification"); a
    // schema without numbers left for a new property reports an overflow.
    data_adaptor::Property* findOrAddProperty(const char* name, data::DataSpecification* specification) override;
    // Numbers an Unactivated class made with ClassBuilder, stamps its
    // attributes and files it by name. A name that is already taken leaves
    // the class Unactivated and unnumbered, and reports nothing. A class of
    // another kind reports DataError::InvalidArgument; a schema without
    // numbers left reports an overflow.
    void activateClass(data::Class theClass) override;
    // Not offered here: each raises kaSimpleException "Not Implemented".
    void importSchema(const SchemaData& schema) override;
    SchemaData exportSchema() override;
    void upgradeSchema(const SchemaData& schema) override;
    // Files the class under `newName` instead of `oldName`; the class keeps
    // its own name and number. Null or empty names report
    // DataError::InvalidArgument ("Null argument", "oldName" / "newName").
    void renameClass(const char* oldName, const char* newName) override;
    // The class becomes Deleted and is no longer found by name (still by
    // number). A null or empty name reports DataError::InvalidArgument.
    void deleteClass(const char* name) override;
    // Files the attribute under `newName`; it keeps its own name, id and
    // position. Null or empty arguments report DataError::InvalidArgument.
    void renameAttribute(const char* className, const char* oldName, const char* newName) override;
    // Removes the attribute; later attributes move one position forward. Null
    // or empty arguments report DataError::InvalidArgument.
    void deleteAttribute(const char* className, const char* attributeName) override;
    // Nothing to make final in memory: does nothing.
    void commitSchema() override;
    // 15.
    unsigned schemaNumber() const override;
    // The transient store.
    const data_store::DataStoreAdaptor* dataStore() const override;
    data::Class lookupClass(unsigned classNumber) override;
    // `name` with "::" read as "."; `lookupFlag` is ignored. A null or empty
    // name reports DataError::InvalidArgument ("Null argument", "name").
    data::Class lookupClass(const char* name, bool lookupFlag) override;

protected:
    // An empty provider whose counter starts at `firstNumber`.
    explicit TransientSchemaProvider(unsigned firstNumber);

    // For providers that number classes and properties themselves (a
    // provider that keeps its schema in a database, say).
    //
    // Activates the Unactivated class `theClass`, made with ClassBuilder,
    // under `number` and files it by number and under `filedName` (null: by
    // number only), as activateClass does; answers false, changing nothing,
    // when the name or the number is taken.
    bool fileClass(data::Class theClass, unsigned number, const char* filedName);
    // The property called `name` that `specification` is compatible with,
    // or null; findOrAddProperty without the adding.
    data_adaptor::Property* findProperty(const char* name, data::DataSpecification* specification);
    // Files a property made elsewhere under `id`; a property with that name
    // and id is kept and answered instead.
    data_adaptor::Property* fileProperty(const char* name, unsigned id, data::DataSpecification* specification);

private:
    // The number the counter would give from `next` on, or an overflow
    // report when it lies outside this provider's schema. Called under the
    // lock.
    unsigned checkedNumber(unsigned long long next) const;

    std::mutex mutex_;
    // Wider than a class number, so that it runs past the last number of
    // schema 15 instead of wrapping round to 0 ("not activated").
    unsigned long long nextNumber_;
    std::map<std::string, data::Class> classesByName_;
    std::map<unsigned, data::Class> classesByNumber_;
    std::multimap<std::string, data::Property> propertiesByName_;
};

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
