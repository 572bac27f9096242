// Finding where JSON text breaks the grammar, for the reader's messages.
//
// The parser that reads the text tells that it is malformed, not always
// where; the reader then asks this scanner for the first place the text
// breaks the grammar (RFC 8259: one value, optional whitespace around it,
// strings of valid UTF-8 with paired surrogate escapes), what it expected
// there and the path of the value it was in. Only the error paths use it.
// Internal to the library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vela {
namespace data {
namespace serialization {
namespace detail {

struct JsonSyntaxError {
    bool found = false;
    std::size_t offset = 0;  // in bytes from the start of the text
    std::string what;        // "expected ':'", "invalid escape"
    std::string path;        // "$.tags[1]"
};

JsonSyntaxError findJsonSyntaxError(std::string_view text);

// Line and column, from 1, of the byte at `offset`; columns count bytes.
void lineAndColumn(std::string_view text, std::size_t offset, int& line, int& column);

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
