/*
 * Supplies the decisions and texts that do not depend on the output syntax, so that both
 * serializers agree on them. Texts come back unquoted, and "nothing to write" is told by 0, false
 * or a null pointer, which the caller must test before using the result.
 */
#include "vela/data/serialization/ValueTexts.h"

#include <cstring>
#include <sstream>

#include "vela/data/DataError.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/Decimal96.h"
#include "vela/schema_provider/Class.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

// No store at all counts as a transient one.
bool isTransient(const data_store::DataStoreAdaptor* store) { return store == nullptr || store->isTransient(); }

}  // namespace

std::size_t decimalText(const DotNetDecimal& value, char* buffer) {
    if (value.isNull()) return 0;
    static_assert(DecimalTextRoom >= platform::DecimalTextCapacity, "room for any decimal's text");
    return value.toText(buffer);
}

// For a null reference, returns before `text` is touched. A reference without a store of its own
// gets its text from the shared transient store.
bool referenceText(const Reference& reference, std::string& text) {
    data_adaptor::Reference* adaptor = reference.adaptor();
    if (adaptor->isNull()) return false;
    std::ostringstream out;
    const data_store::DataStoreAdaptor* store = adaptor->dataStoreAdaptor();
    if (store == nullptr) store = data_store::DataStoreAdaptor::transientDataStore();
    store->identifierToString(adaptor, out);
    text = out.str();
    return true;
}

Class classOf(const Object& object) {
    Class objectClass = object.getClass(true);
    if (!objectClass) report(DataError::NullAdaptor, "Class");
    return objectClass;
}

// True also guarantees that the object has a store, which objectIdentifierText relies on.
bool writesIdentifier(const Object& object, const Class& objectClass) {
    if (!objectClass.isReferenceable()) return false;
    const schema_provider::SchemaProvider* provider = objectClass.provider();
    if (provider == nullptr || provider->isTransient()) return false;
    return !isTransient(object.adaptor()->dataStoreAdaptor());
}

// Call only after writesIdentifier has answered true: the store is dereferenced without a null
// test.
std::string objectIdentifierText(const Object& object) {
    data_adaptor::Object* adaptor = object.adaptor();
    std::ostringstream out;
    adaptor->dataStoreAdaptor()->identifierToString(adaptor, out);
    return out.str();
}

const char* statusText(const Class& theClass) {
    switch (theClass.status()) {
        case ClassStatus::Unactivated: return "Unactivated";
        case ClassStatus::Activated: return "Activated";
        case ClassStatus::Deleted: return "Deleted";
        default: return nullptr;
    }
}

// With superclass "kaObj", a referenceable class gives null, but a class that is not referenceable
// gives "kaObj". Null and "" are sorted out first, since strcmp needs a real string.
const char* superclassToWrite(const Class& theClass) {
    const char* superclass = theClass.superclassName();
    if (superclass == nullptr || *superclass == '\0') return nullptr;
    if (theClass.isReferenceable() && std::strcmp(superclass, "kaObj") == 0) return nullptr;
    return superclass;
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
