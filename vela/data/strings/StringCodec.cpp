/*
 * Raises std::invalid_argument for text that is invalid in its encoding; defined out of line, so
 * the header's inline code needs no <stdexcept>.
 */
#include "vela/data/strings/StringCodec.h"

#include <stdexcept>

namespace vela {
namespace data {
namespace codec {

void throwInvalidUtf8() { throw std::invalid_argument("invalid utf-8 string"); }
void throwInvalidUtf16() { throw std::invalid_argument("Not a UTF-16 string"); }
void throwInvalidUtf32() { throw std::invalid_argument("Not a UTF-32 string"); }
void throwInvalidAscii() { throw std::invalid_argument("invalid ASCII string"); }

}  // namespace codec
}  // namespace data
}  // namespace vela
