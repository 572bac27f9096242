/*
 * Turns a kind of value into a detail sentence and ends in the error report, which must not
 * return.
 */
#include "vela/data_store/Unavailable.h"

#include <string>

#include "vela/data/DataError.h"

namespace vela {
namespace data_store {

void reportUnavailable(const char* operation, const char* what) {
    const std::string detail = std::string(what) + " are not available yet";
    data::report(data::DataError::InvalidArgument, operation, detail.c_str());
}

}  // namespace data_store
}  // namespace vela
