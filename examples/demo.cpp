// The data layer end to end, as a client sees it.
#include <iostream>

#include "vela/kaData125.h"

using namespace vela::data;

namespace {

void showLogicalTypes() {
    std::cout << "Logical types\n";
    for (LogicalType::type type : {LogicalType::Integer, LogicalType::String, LogicalType::List, LogicalType::Numeric}) {
        std::cout << "  " << LogicalType::toString(type) << " (" << static_cast<unsigned>(type) << ")"
                  << (LogicalType::isCategory(type) ? " is a category" : "") << '\n';
    }
    const Primitive signed64 = Primitive::create(LogicalType::Integer, IntegerStorage::Bits64, IntegerEncoding::Signed);
    std::cout << "  Integer, " << IntegerStorage::toString(IntegerStorage::Bits64) << ", "
              << IntegerEncoding::toString(IntegerEncoding::Signed) << " packs as "
              << static_cast<unsigned short>(signed64) << '\n';
}

void showDatesAndTimes() {
    std::cout << "Dates and times\n";
    const Date landing(1969, 7, 20);
    static const char* const dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::cout << "  " << toText(landing) << " was a " << dayNames[landing.dayOfWeek()] << '\n';
    std::cout << "  " << toText(Date::MaxValue) << " is the last date\n";
    const Time lunch(13, 5, 9, 20, 250, DateTimeKind::Local);
    std::cout << "  " << toText(lunch) << " has " << lunch.ticks() << " ticks\n";
    const DateTimeOffset meeting(Date(2026, 12, 22), Time(9, 30, 0, 0, 0, DateTimeKind::Local), -330);
    std::cout << "  " << toText(meeting) << '\n';
    std::cout << "  " << toText(Interval(1, 2, 3, 4, 5)) << " is an interval of "
              << Interval(1, 2, 3, 4, 5).totalHours() << " hours\n";
    std::cout << "  null orders first: " << (Date() < landing ? "yes" : "no") << '\n';
}

void showDecimals() {
    std::cout << "Decimals\n";
    const DotNetDecimal price = DotNetDecimal::parse("12.50");
    const DotNetDecimal quantity(3);
    std::cout << "  " << price << " * " << quantity << " = " << price * quantity << '\n';
    std::cout << "  1 / 3 = " << DotNetDecimal::One / quantity << '\n';
    std::cout << "  largest: " << DotNetDecimal::MaxValue << '\n';
    try {
        const DotNetDecimal tooLarge = DotNetDecimal::MaxValue + DotNetDecimal::One;
        std::cout << "  unexpected: " << tooLarge << '\n';
    } catch (const vela::error::Exception& e) {
        std::cout << "  largest + 1: " << e.what() << '\n';
    }
}

void showGuidsAndErrors() {
    std::cout << "GUIDs\n";
    std::cout << "  nil:    " << Guid().toString() << '\n';
    std::cout << "  random: " << Guid::create().toString() << '\n';

    std::cout << "Errors\n";
    try {
        report(DataError::OutOfRange, 5, 0, 3);
    } catch (const vela::error::Exception& e) {
        std::cout << "  " << e.error()->component()->code() << ' ' << e.error()->number() << ": " << e.what() << '\n';
    }
}

}  // namespace

int main() {
    showLogicalTypes();
    showDatesAndTimes();
    showDecimals();
    showGuidsAndErrors();
    return 0;
}
