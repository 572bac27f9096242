/*
 * Keeps a registry of classes and properties in three maps guarded by one mutex. Classes enter
 * through activateClass, which numbers them from the counter, or through fileClass, which takes
 * the caller's number; properties enter through findOrAddProperty or fileProperty in the same two
 * ways. Renaming and deleting classes change only the name map, so lookup by number goes on
 * finding them. The mutex is not recursive: a member that holds it must not call another that
 * locks it, and checkedNumber therefore relies on its caller's lock.
 */
#include "vela/schema_provider/transient/TransientSchemaProvider.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/Error.h"
#include "vela/platform/HostException.h"
#include "vela/schema_provider/transient/SchemaSequences.h"
#include "vela/schema_provider/transient/TransientClass.h"
#include "vela/schema_provider/transient/TransientProperty.h"

namespace vela {
namespace schema_provider {
namespace transient {

namespace {

using Lock = std::lock_guard<std::mutex>;

// The top four bits are 15 (0xF0000000 >> 28), which must agree with schemaNumber(), or
// checkedNumber would refuse the very first number.
const unsigned kFirstTransientNumber = 0xF0000000u;

// Class names are written with "." between scopes; "a::B" means "a.B".
std::string normalisedName(const char* name) {
    std::string result(name);
    // Each search resumes just past the dot written last: "a::b::C" becomes "a.b::C", then
    // "a.b.C".
    for (std::string::size_type at = result.find("::"); at != std::string::npos; at = result.find("::", at + 1))
        result.replace(at, 2, ".");
    return result;
}

// Gives null when the class's adaptor is of another type, so callers test the result before using
// it.
TransientClass* transientClassOf(const data::Class& theClass) {
    return dynamic_cast<TransientClass*>(theClass.adaptor());
}

}  // namespace

TransientSchemaProvider& TransientSchemaProvider::instance() {
    // Built on first use, so that classes made by any unit's start-up code
    // find it whatever the order in which the units start.
    static TransientSchemaProvider provider(kFirstTransientNumber);
    return provider;
}

TransientSchemaProvider::TransientSchemaProvider(unsigned firstNumber) : nextNumber_(firstNumber) {
    // The classes go back to the transient store when the provider lets them
    // go at exit. Touching the store here makes it complete its construction
    // before the provider does, and so be destroyed after it.
    data_store::DataStoreAdaptor::transientDataStore();
}

TransientSchemaProvider::~TransientSchemaProvider() = default;

const char* TransientSchemaProvider::name() const { return TRANSIENT_PROVIDER_NAME; }

// The sequence gets the address of the live map, not a snapshot, so the provider has to outlive
// it.
data_adaptor::Sequence* TransientSchemaProvider::classes() { return new ClassSequence(&classesByName_); }

data_adaptor::Sequence* TransientSchemaProvider::properties() { return new PropertySequence(&propertiesByName_); }

data_adaptor::Property* TransientSchemaProvider::findOrAddProperty(const char* name,
                                                                   data::DataSpecification* specification) {
    validateStringArgument(name, "name");
    if (specification == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "specification");
    Lock lock(mutex_);
    auto range = propertiesByName_.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry) {
        // The test runs from the requested specification towards the stored one; swapping the two
        // could change which property matches.
        if (specification->isCompatibleWith(*entry->second.propertySpecification(), false))
            return entry->second.adaptor();
    }
    // With the counter at 0xF0000000 the property gets 0xF0000001 and the counter moves there too.
    // The next class then also takes 0xF0000001, which is allowed because class numbers and
    // property ids need only be distinct among their own kind.
    const unsigned id = checkedNumber(nextNumber_ + 1);
    data::Property property(new TransientProperty(name, id, specification));
    // Advanced only once the property exists, so a failure while making it uses up no number.
    ++nextNumber_;
    // A multimap inserts after the entries of equal name, so the oldest
    // compatible property is always the one found.
    propertiesByName_.emplace_hint(range.second, name, property);
    // The raw pointer stays usable after the local handle goes, because the map entry holds the
    // property and nothing in this class erases from that map.
    return property.adaptor();
}

void TransientSchemaProvider::activateClass(data::Class theClass) {
    if (theClass.status() != data::ClassStatus::Unactivated) data::report(data::DataError::CannotRepresentActivated);
    TransientClass* definition = transientClassOf(theClass);
    if (definition == nullptr)
        data::report(data::DataError::InvalidArgument, "Only classes made with ClassBuilder can be activated",
                     "theClass");
    Lock lock(mutex_);
    const std::string name = definition->name();
    // A second class of a taken name stays as it is; the first keeps the
    // name.
    if (!name.empty() && classesByName_.count(name) != 0) return;
    // Checked before any map or the counter changes, so an overflow leaves the provider as it was.
    // A class with an empty name passes the test above and is numbered all the same, but can be
    // found by number only.
    const unsigned number = checkedNumber(nextNumber_);
    if (!name.empty()) classesByName_.emplace(name, theClass);
    ++nextNumber_;
    // Runs with the lock held, so activate must not call back into a member of this provider that
    // locks.
    definition->activate(number, this);
    classesByNumber_[number] = theClass;
}

// The caller's number neither moves nextNumber_ nor passes through checkedNumber. A provider that
// also uses activateClass has to keep the two sets of numbers apart, since activateClass assigns
// its entry in the number map without looking for an earlier one.
bool TransientSchemaProvider::fileClass(data::Class theClass, unsigned number, const char* filedName) {
    if (theClass.status() != data::ClassStatus::Unactivated) data::report(data::DataError::CannotRepresentActivated);
    TransientClass* definition = transientClassOf(theClass);
    if (definition == nullptr)
        data::report(data::DataError::InvalidArgument, "Only classes made with ClassBuilder can be activated",
                     "theClass");
    Lock lock(mutex_);
    const std::string name = filedName != nullptr ? filedName : "";
    // Both keys are tested before the first insertion, so a refusal cannot leave the class filed
    // under one key only.
    if ((!name.empty() && classesByName_.count(name) != 0) || classesByNumber_.count(number) != 0) return false;
    if (!name.empty()) classesByName_.emplace(name, theClass);
    definition->activate(number, this);
    classesByNumber_[number] = theClass;
    return true;
}

data_adaptor::Property* TransientSchemaProvider::findProperty(const char* name,
                                                              data::DataSpecification* specification) {
    validateStringArgument(name, "name");
    if (specification == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "specification");
    Lock lock(mutex_);
    auto range = propertiesByName_.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (specification->isCompatibleWith(*entry->second.propertySpecification(), false))
            return entry->second.adaptor();
    }
    return nullptr;
}

data_adaptor::Property* TransientSchemaProvider::fileProperty(const char* name, unsigned id,
                                                              data::DataSpecification* specification) {
    validateStringArgument(name, "name");
    if (specification == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "specification");
    Lock lock(mutex_);
    auto range = propertiesByName_.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry)
        if (entry->second.id() == id) return entry->second.adaptor();
    data::Property property(new TransientProperty(name, id, specification));
    // range.second is the position after the entries of equal name, so findProperty goes on trying
    // older properties first.
    propertiesByName_.emplace_hint(range.second, name, property);
    return property.adaptor();
}

unsigned TransientSchemaProvider::checkedNumber(unsigned long long next) const {
    const unsigned long long schema = schemaNumber();
    // The 64-bit argument makes the end of the range visible: 0xFFFFFFFF >> 28 is 15 and passes
    // for schema 15, while 0x100000000 >> 28 is 16 and is refused. With the counter at 0xFFFFFFFF
    // a class can still be numbered, but a property, which asks for the next value, cannot.
    if ((next >> 28) != schema) {
        const std::string message = "The class numbers of schema " + std::to_string(schema) + " are used up";
        error::Error::overflow(message.c_str(), name());
    }
    return static_cast<unsigned>(next);
}

void TransientSchemaProvider::importSchema(const SchemaData&) { throw kaSimpleException("Not Implemented"); }

SchemaData TransientSchemaProvider::exportSchema() { throw kaSimpleException("Not Implemented"); }

void TransientSchemaProvider::upgradeSchema(const SchemaData&) { throw kaSimpleException("Not Implemented"); }

void TransientSchemaProvider::renameClass(const char* oldName, const char* newName) {
    validateStringArgument(oldName, "oldName");
    validateStringArgument(newName, "newName");
    Lock lock(mutex_);
    auto found = classesByName_.find(oldName);
    if (found == classesByName_.end()) data::report(data::DataError::NoSuchClass, oldName);
    // The old entry is still filed at this point, so renaming a class to its present name reports
    // DuplicateClassName.
    if (classesByName_.count(newName) != 0) data::report(data::DataError::DuplicateClassName, newName);
    // Copied out first, because erase invalidates the iterator and destroys the entry it refers
    // to.
    data::Class theClass = found->second;
    classesByName_.erase(found);
    classesByName_.emplace(newName, theClass);
}

void TransientSchemaProvider::deleteClass(const char* name) {
    validateStringArgument(name, "name");
    Lock lock(mutex_);
    auto found = classesByName_.find(name);
    if (found == classesByName_.end()) data::report(data::DataError::NoSuchClass, name);
    TransientClass* definition = transientClassOf(found->second);
    // Marked before the erase, while the map entry that led to the definition still exists.
    // Afterwards the name is free for another class to take.
    if (definition != nullptr) definition->markDeleted();
    classesByName_.erase(found);
}

void TransientSchemaProvider::renameAttribute(const char* className, const char* oldName, const char* newName) {
    validateStringArgument(className, "className");
    validateStringArgument(oldName, "oldName");
    validateStringArgument(newName, "newName");
    Lock lock(mutex_);
    auto found = classesByName_.find(className);
    if (found == classesByName_.end()) data::report(data::DataError::NoSuchClass, className);
    TransientClass* definition = transientClassOf(found->second);
    // A class that is not a TransientClass is reported in the same way as a missing attribute.
    if (definition == nullptr || !definition->hasAttribute(oldName))
        data::report(data::DataError::NoSuchAttribute, oldName);
    // Comes before any change, and also catches equal names: oldName is known to exist, so
    // renaming it to itself reports a duplicate.
    if (definition->hasAttribute(newName)) data::report(data::DataError::DuplicateAttributeName, newName);
    definition->renameAttribute(oldName, newName);
}

void TransientSchemaProvider::deleteAttribute(const char* className, const char* attributeName) {
    validateStringArgument(className, "className");
    validateStringArgument(attributeName, "attribute");
    Lock lock(mutex_);
    auto found = classesByName_.find(className);
    if (found == classesByName_.end()) data::report(data::DataError::NoSuchClass, className);
    TransientClass* definition = transientClassOf(found->second);
    if (definition == nullptr || !definition->hasAttribute(attributeName))
        data::report(data::DataError::NoSuchAttribute, attributeName);
    definition->removeAttribute(attributeName);
}

void TransientSchemaProvider::commitSchema() {}

// checkedNumber reads this through the virtual call, so a derived provider that overrides it must
// start its counter in the matching range.
unsigned TransientSchemaProvider::schemaNumber() const { return 15; }

const data_store::DataStoreAdaptor* TransientSchemaProvider::dataStore() const {
    return data_store::DataStoreAdaptor::transientDataStore();
}

data::Class TransientSchemaProvider::lookupClass(unsigned classNumber) {
    Lock lock(mutex_);
    auto found = classesByNumber_.find(classNumber);
    // An unknown number yields a default-constructed Class, not an error report; deleted classes
    // are still found here.
    return found == classesByNumber_.end() ? data::Class() : found->second;
}

data::Class TransientSchemaProvider::lookupClass(const char* name, bool) {
    validateStringArgument(name, "name");
    // Built after the null check, which std::string needs, and before locking, so the lock covers
    // only the search.
    const std::string key = normalisedName(name);
    Lock lock(mutex_);
    auto found = classesByName_.find(key);
    return found == classesByName_.end() ? data::Class() : found->second;
}

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
