#include "vela/schema_provider/ActivateClass.h"

#include "vela/data/DataError.h"
#include "vela/schema_provider/ClassStatus.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace vela {
namespace data {

Class activateClass(Class theClass) {
    schema_provider::SchemaProvider::transientProvider()->activateClass(theClass);
    // The provider leaves a class whose name is taken as it was; a caller
    // who asked for activation in one call hears of it.
    if (theClass.status() == ClassStatus::Unactivated) report(DataError::DuplicateClassName, theClass.name());
    return theClass;
}

}  // namespace data
}  // namespace vela
