// The data layer end to end, as a client sees it.
#include <iostream>

#include "vela/kaData125.h"

using namespace vela::data;

int main() {
    std::cout << "Logical types\n";
    for (LogicalType::type type : {LogicalType::Integer, LogicalType::String, LogicalType::List, LogicalType::Numeric}) {
        std::cout << "  " << LogicalType::toString(type) << " (" << static_cast<unsigned>(type) << ")"
                  << (LogicalType::isCategory(type) ? " is a category" : "") << '\n';
    }
    const Primitive signed64 = Primitive::create(LogicalType::Integer, IntegerStorage::Bits64, IntegerEncoding::Signed);
    std::cout << "  Integer, 64bit, Signed packs as " << static_cast<unsigned short>(signed64) << '\n';

    std::cout << "Errors\n";
    try {
        report(DataError::OutOfRange, 5, 0, 3);
    } catch (const vela::error::Exception& e) {
        std::cout << "  " << e.error()->component()->code() << ' ' << e.error()->number() << ": " << e.what() << '\n';
    }
    return 0;
}
