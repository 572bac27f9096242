#include "vela/data/serialization/EscapeTable.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

void put(EscapeTable& table, unsigned byte, const char* text) {
    std::memcpy(table.text[byte], text, std::strlen(text) + 1);
    table.length[byte] = static_cast<unsigned char>(std::strlen(text));
}

// The escapes both syntaxes share; `delimiter` is the one quoting character
// that the syntax escapes, `isControl` tells which bytes take \u00XX.
EscapeTable makeTable(char delimiter, bool (*isControl)(unsigned)) {
    EscapeTable table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (isControl(byte)) {
            char text[8];
            std::snprintf(text, sizeof text, "\\u%04x", byte);
            put(table, byte, text);
        }
    }
    put(table, 0x00, "\\u0000");
    put(table, 0x08, "\\b");
    put(table, 0x09, "\\t");
    put(table, 0x0A, "\\n");
    put(table, 0x0C, "\\f");
    put(table, 0x0D, "\\r");
    put(table, 0x5C, "\\\\");
    const char escaped[3] = {'\\', delimiter, '\0'};
    put(table, static_cast<unsigned char>(delimiter), escaped);
    return table;
}

bool belowSpace(unsigned byte) { return byte < 0x20; }

// The C library's control characters in the "C" locale, fixed here so that
// no locale of the process changes the text.
bool cControl(unsigned byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

const EscapeTable& jsonEscapes() {
    static const EscapeTable table = makeTable('"', &belowSpace);
    return table;
}

const EscapeTable& nqEscapes() {
    static const EscapeTable table = makeTable('\'', &cControl);
    return table;
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
