/*
 * Maps a status to fixed text; the switch has no default, so a value outside the enumeration
 * reaches "Error".
 */
#include "vela/schema_provider/ClassStatus.h"

namespace vela {
namespace data {

const char* ClassStatus::toString(type status) {
    switch (status) {
        case Unactivated:
            return "Unactivated";
        case Activated:
            return "Activated";
        case Deleted:
            return "Deleted";
    }
    return "Error";
}

}  // namespace data
}  // namespace vela
