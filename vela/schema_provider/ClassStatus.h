// Where a class stands in its life.
//
// A class is Unactivated from the moment a ClassBuilder makes it until a
// schema provider takes it in (activateClass), Activated from then on, and
// Deleted once its provider has deleted it. The status only moves forward.
// The serializers write the texts of toString().
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {

struct VELA_API ClassStatus {
    enum type : int { Unactivated = 1, Activated = 2, Deleted = 3 };

    // "Unactivated", "Activated" or "Deleted"; "Error" for any other value.
    static const char* toString(type status);
};

}  // namespace data

namespace data_adaptor {
// The adaptor interfaces speak of the very same enumeration.
using ClassStatus = data::ClassStatus;
}  // namespace data_adaptor
}  // namespace vela
