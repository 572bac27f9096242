// Activating a class in memory in one call.
//
//     Class book = activateClass(ClassBuilder("demo.Book").addAttribute("year", int32).build());
//
// is SchemaProvider::transientProvider()->activateClass(book) followed by the
// class itself: the transient provider numbers it (from 0xF0000000) and makes
// it findable by name.
#pragma once

#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

// Activates `theClass` in the transient schema provider and answers it. An
// empty handle reports DataError::NullAdaptor with "Class", a class that is
// already activated DataError::CannotRepresentActivated, a name that another
// class has DataError::DuplicateClassName.
VELA_API Class activateClass(Class theClass);

}  // namespace data
}  // namespace vela
