// Schema providers, and the process-wide registry of them.
//
// A schema provider owns a set of classes and properties and answers lookups
// for them. Two kinds exist: the transient provider built into this library
// (classes made with ClassBuilder and activated in memory; schema number 15),
// and the providers that the schema model provider plug-in
// ("kaSchemaModelProvider125.dll") registers from its own start-up code while
// it is being loaded, among them the default persistent provider,
// "Persistent". The plug-in is loaded on the first lookup that needs the
// registered providers; when it cannot be loaded, that lookup reports
// DataError::UnableToLoadStandardSchemaProvider and the next one tries again.
//
// The registry owns every provider registered in it and keeps it to the end
// of the process: it is never destroyed, because the providers' classes are
// still released (and lazy handles still ask their providers) from static
// destructors at exit. The transient provider is not in the registry. One lock
// guards the registry: registration, the plug-in load and every lookup of the
// registry take it (the plug-in registers on the loading thread, which
// already holds it), and no provider is called while it is held.
#pragma once

#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/LookupClass.h"

namespace vela {
namespace data_adaptor {
class Property;
class Sequence;
}  // namespace data_adaptor
namespace data_store {
class DataStoreAdaptor;
}

namespace schema_provider {

// A description of schema that a provider may exchange with its tools; the
// library itself passes none.
class VELA_API SchemaData {};

class VELA_API SchemaProvider {
public:
    SchemaProvider(const SchemaProvider&);
    SchemaProvider& operator=(const SchemaProvider&);

    // The provider's unique name.
    virtual const char* name() const = 0;
    // A new sequence over the provider's activated classes (Class values);
    // no reference for the caller.
    virtual data_adaptor::Sequence* classes() = 0;
    // A new sequence over the provider's properties (Property values); no
    // reference for the caller.
    virtual data_adaptor::Sequence* properties() = 0;
    // A property of that name whose specification `specification` is
    // compatible with, created when there is none. The provider keeps the
    // property; the caller gets no reference.
    virtual data_adaptor::Property* findOrAddProperty(const char* name, data::DataSpecification* specification) = 0;
    // Takes in an Unactivated class: numbers it and makes it findable. An
    // empty handle reports DataError::NullAdaptor "Class"; a class that is not
    // Unactivated reports DataError::CannotRepresentActivated.
    virtual void activateClass(data::Class theClass) = 0;
    // Schema exchange with the provider's own tools; this library never calls
    // them.
    virtual void importSchema(const SchemaData& schema) = 0;
    virtual SchemaData exportSchema() = 0;
    virtual void upgradeSchema(const SchemaData& schema) = 0;
    // Renames a class: `newName` finds it afterwards, `oldName` no longer.
    // Reports DataError::NoSuchClass or DataError::DuplicateClassName.
    virtual void renameClass(const char* oldName, const char* newName) = 0;
    // Deletes a class; reports DataError::NoSuchClass for an unknown name.
    virtual void deleteClass(const char* name) = 0;
    // Renames an attribute of a class; reports DataError::NoSuchClass,
    // DataError::NoSuchAttribute or DataError::DuplicateAttributeName.
    virtual void renameAttribute(const char* className, const char* oldName, const char* newName) = 0;
    // Removes an attribute from a class; reports DataError::NoSuchClass or
    // DataError::NoSuchAttribute.
    virtual void deleteAttribute(const char* className, const char* attributeName) = 0;
    // Makes the provider's changes final in its own store; this library never
    // calls it.
    virtual void commitSchema() = 0;
    // Re-reads the provider's schema; the default does nothing.
    virtual void refresh(bool force);
    virtual ~SchemaProvider();
    // 0 to 15: the top 4 bits of every class number the provider assigns.
    virtual unsigned schemaNumber() const = 0;
    // The store whose objects the provider's classes describe; may be null
    // (a provider whose store is not there).
    virtual const data_store::DataStoreAdaptor* dataStore() const = 0;
    // The class numbered `classNumber`, or an empty handle.
    virtual data::Class lookupClass(unsigned classNumber) = 0;
    // The class called `name`, or an empty handle; `lookupFlag` belongs to
    // the provider.
    virtual data::Class lookupClass(const char* name, bool lookupFlag) = 0;

    // Whether the provider's store is transient; a provider without a store
    // answers true, as its classes describe nothing outside memory. Reports
    // whatever dataStore() reports.
    bool isTransient() const;

    // Enters `provider` in the registry, which takes ownership. A null
    // provider reports DataError::InvalidArgument ("Null argument",
    // "provider"); a name already registered reports
    // DataError::DuplicateProviderName; a schema number above 15 or already
    // taken reports DataError::DuplicateProviderSchemaNumber. After a report
    // the registry is unchanged and the caller keeps the provider.
    // Registering a provider that is already registered changes nothing.
    static void registerProvider(SchemaProvider* provider);

    // The provider whose schema number is the top 4 bits of `classNumber`
    // (15: the transient provider), or null. Loads the plug-in on first use.
    static SchemaProvider* lookupProvider(unsigned classNumber);

    // The provider registered as `name`; null, "" and "Transient" give the
    // transient provider; an unknown name gives null. Loads the plug-in on
    // first use.
    static SchemaProvider* lookupProvider(const char* name);

    // The built-in transient provider; never null, loads nothing.
    static SchemaProvider* transientProvider();

    // lookupProvider("Persistent").
    static SchemaProvider* defaultPersistentProvider();

protected:
    SchemaProvider();

    // Reports DataError::InvalidArgument with "Null argument" and
    // `argumentName` when `value` is null or empty.
    void validateStringArgument(const char* value, const char* argumentName) const;

    static const char* const TRANSIENT_PROVIDER_NAME;
    static const char* const DEFAULT_PERSISTENT_PROVIDER_NAME;

private:
    friend data::Class data::lookupClass(const char* name, bool lookupFlag, SchemaProvider* provider, bool lazy);
    friend data::Class data::lookupClass(unsigned classNumber, bool lazy);

    // Loads the schema model provider plug-in unless that has been done;
    // reports DataError::UnableToLoadStandardSchemaProvider when it fails.
    static void loadPluginIfNeeded();

    // The transient provider, then every registered one by ascending name.
    static data::Class globalLookupClass(const char* name, bool lookupFlag);
};

}  // namespace schema_provider
}  // namespace vela
