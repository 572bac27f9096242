// A program outside the library's build: it uses only the installed headers
// and package, and fails loudly if they do not work together.
#include <cstring>
#include <iostream>

#include "vela/kaData125.h"

int main() {
    using vela::data::LogicalType;
    if (std::strcmp(LogicalType::toString(LogicalType::List), "List") != 0) {
        std::cerr << "unexpected logical type text\n";
        return 1;
    }
    try {
        vela::data::report(vela::data::DataError::NullAdaptor, "List");
    } catch (const vela::error::Exception& e) {
        if (std::strcmp(e.what(), "NULL List component.") != 0 || e.error()->number() != 29) {
            std::cerr << "unexpected error: " << e.what() << '\n';
            return 1;
        }
        std::cout << "consumer ok: " << e.what() << '\n';
        return 0;
    }
    std::cerr << "report returned\n";
    return 1;
}
