// The decimal arithmetic against the reference table in decimal_cases/, whose
// results Python's decimal module computed from the rules alone
// (decimal_cases/generate.py). Every line must agree exactly: the text of a
// decimal result carries its magnitude, scale and sign, and binary results
// are compared bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vela/platform/Decimal96.h"

namespace {

using vela::platform::Decimal96;
using vela::platform::DecimalStatus;

// Checks decimal operations by running them over the lines of a text table and comparing each
// result, as text, with the line's last word. The table is read once, split into words and grouped
// by the first word, the operation's name. Each test names a group and supplies a function that
// turns the operand words into a result text. Failures become words such as overflow, so they are
// compared in the same way as values.
struct TableCase {
    int line;
    std::string text;
    std::vector<std::string> fields;  // operation, operands..., expected
};

// The table lives beside this source file, wherever the tree is checked out.
std::string tablePath() {
    // The path is the one the compiler was given: /src/tests/Table.cpp would lead to
    // /src/tests/decimal_cases/cases.txt. If it was relative, the test finds the table only when
    // run from the directory the compiler ran in.
    const std::string source = __FILE__;
    return source.substr(0, source.find_last_of('/')) + "/decimal_cases/cases.txt";
}

// Loaded on the first call and kept until the process ends, so references into the map stay valid.
// A table that cannot be opened gives an empty map, which checkAll reports.
const std::map<std::string, std::vector<TableCase>>& casesByOperation() {
    static const std::map<std::string, std::vector<TableCase>> cases = [] {
        std::map<std::string, std::vector<TableCase>> loaded;
        std::ifstream table(tablePath());
        std::string text;
        // The number is raised for skipped lines too, so it matches what an editor shows.
        for (int line = 1; std::getline(table, text); ++line) {
            if (text.empty() || text[0] == '#') continue;
            std::istringstream words(text);
            TableCase entry{line, text, {}};
            // Words end at white space, so an operand cannot contain any. A line "add 1.5 2.25
            // 3.75" gives four fields, with the operands at 1 and 2 and the expected text last.
            for (std::string word; words >> word;) entry.fields.push_back(word);
            loaded[entry.fields[0]].push_back(entry);
        }
        return loaded;
    }();
    return cases;
}

// An unknown name gives a static empty list, so the returned reference is valid in either case.
const std::vector<TableCase>& casesOf(const std::string& operation) {
    static const std::vector<TableCase> none;
    const auto found = casesByOperation().find(operation);
    return found == casesByOperation().end() ? none : found->second;
}

// These words must be spelled as in the table, since they are compared with its last column.
std::string failureText(DecimalStatus status) {
    switch (status) {
    case DecimalStatus::Ok:
        return "ok";
    case DecimalStatus::Overflow:
        return "overflow";
    case DecimalStatus::DivisionByZero:
        return "division-by-zero";
    case DecimalStatus::NotANumber:
        return "not-a-number";
    }
    return "unknown status";
}

// A value that cannot be formatted gives a word instead of a test failure here, so the mismatch is
// reported together with its table line.
std::string textOf(const Decimal96& value) {
    char buffer[vela::platform::DecimalTextCapacity];
    std::size_t length = 0;
    if (vela::platform::formatDecimal(value, buffer, length) != DecimalStatus::Ok) return "unformattable";
    return std::string(buffer, length);
}

// Operands must be in the form the formatter writes: "+7" would parse but read back as "7" and
// fail the second check. That way a wrong result cannot come from an operand that was misread.
Decimal96 operandOf(const std::string& text) {
    Decimal96 value{};
    EXPECT_EQ(vela::platform::parseDecimal(text.data(), text.size(), value), DecimalStatus::Ok) << text;
    EXPECT_EQ(textOf(value), text) << "operands are written as they read back";
    return value;
}

// Comparing bits tells 0.0 from -0.0, which == treats as equal.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Runs every case of `operation`: `compute` answers the result's text.
void checkAll(const std::string& operation, const std::function<std::string(const TableCase&)>& compute) {
    const std::vector<TableCase>& cases = casesOf(operation);
    // The assertion leaves only this function, which must return void for it. Without it, a
    // missing table or a misspelt operation would pass with nothing checked.
    ASSERT_FALSE(cases.empty()) << "no '" << operation << "' cases in " << tablePath();
    for (const TableCase& entry : cases) {
        EXPECT_EQ(compute(entry), entry.fields.back()) << "line " << entry.line << ": " << entry.text;
    }
}

using BinaryOperation = DecimalStatus (*)(const Decimal96&, const Decimal96&, Decimal96&);

// The operands are passed in the order they are written, which matters for subtract and divide.
// The result is read only when the status is Ok.
void checkBinary(const std::string& operation, BinaryOperation apply) {
    checkAll(operation, [apply](const TableCase& entry) {
        Decimal96 result{};
        const DecimalStatus status = apply(operandOf(entry.fields[1]), operandOf(entry.fields[2]), result);
        return status == DecimalStatus::Ok ? textOf(result) : failureText(status);
    });
}

TEST(Decimal96Table, AdditionAgrees) { checkBinary("add", vela::platform::addDecimals); }

TEST(Decimal96Table, SubtractionAgrees) { checkBinary("subtract", vela::platform::subtractDecimals); }

TEST(Decimal96Table, MultiplicationAgrees) { checkBinary("multiply", vela::platform::multiplyDecimals); }

TEST(Decimal96Table, DivisionAgrees) { checkBinary("divide", vela::platform::divideDecimals); }

TEST(Decimal96Table, ComparisonAgrees) {
    checkAll("compare", [](const TableCase& entry) {
        // If the comparison reported Ok without storing an order, 99 would show up in the failure.
        int order = 99;
        const DecimalStatus status =
            vela::platform::compareDecimals(operandOf(entry.fields[1]), operandOf(entry.fields[2]), order);
        return status == DecimalStatus::Ok ? std::to_string(order) : failureText(status);
    });
}

TEST(Decimal96Table, IntegerConversionsAgree) {
    struct Range {
        const char* operation;
        bool isSigned;
        long long minimum;
        unsigned long long maximum;
    };
    // The maximum is unsigned so that it can hold the largest 64-bit value; the signed rows stay
    // within long long, so the cast below keeps their value. The lowest values are written as a
    // subtraction because 9223372036854775808 itself does not fit in a long long.
    const Range ranges[] = {
        {"toint8", true, -128, 127},
        {"touint8", false, 0, 0xFF},
        {"toint16", true, -32768, 32767},
        {"touint16", false, 0, 0xFFFF},
        {"toint32", true, -2147483647LL - 1, 2147483647},
        {"touint32", false, 0, 0xFFFFFFFFu},
        {"toint64", true, -9223372036854775807LL - 1, 9223372036854775807ULL},
        {"touint64", false, 0, 0xFFFFFFFFFFFFFFFFULL},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.operation);
        checkAll(range.operation, [&range](const TableCase& entry) {
            const Decimal96 value = operandOf(entry.fields[1]);
            if (range.isSigned) {
                long long result = 0;
                const DecimalStatus status = vela::platform::decimalToSigned(
                    value, range.minimum, static_cast<long long>(range.maximum), result);
                return status == DecimalStatus::Ok ? std::to_string(result) : failureText(status);
            }
            unsigned long long result = 0;
            const DecimalStatus status = vela::platform::decimalToUnsigned(value, range.maximum, result);
            return status == DecimalStatus::Ok ? std::to_string(result) : failureText(status);
        });
    }
}

TEST(Decimal96Table, ConversionToDoubleIsTheNearestValue) {
    checkAll("todouble", [](const TableCase& entry) {
        double result = 0;
        const DecimalStatus status = vela::platform::decimalToDouble(operandOf(entry.fields[1]), result);
        if (status != DecimalStatus::Ok) return failureText(status);
        const double expected = std::strtod(entry.fields[2].c_str(), nullptr);
        // Equal bits return the table's own word, which checkAll then matches with itself. The
        // prefix keeps a wrong result from matching by chance, as to_string shows just six
        // decimals.
        return bitsOf(result) == bitsOf(expected) ? entry.fields[2] : "bits of " + std::to_string(result);
    });
}

TEST(Decimal96Table, ConversionToFloatIsTheNearestValue) {
    checkAll("tofloat", [](const TableCase& entry) {
        float result = 0;
        const DecimalStatus status = vela::platform::decimalToFloat(operandOf(entry.fields[1]), result);
        if (status != DecimalStatus::Ok) return failureText(status);
        const float expected = static_cast<float>(std::strtod(entry.fields[2].c_str(), nullptr));
        // Both arguments are floats, so the 32-bit overload does the comparison.
        return bitsOf(result) == bitsOf(expected) ? entry.fields[2] : "bits of " + std::to_string(result);
    });
}

TEST(Decimal96Table, ConversionFromDoubleAgrees) {
    checkAll("fromdouble", [](const TableCase& entry) {
        Decimal96 result{};
        // The input is a binary number, so strtod reads it and not operandOf; the expected text is
        // the decimal it turns into.
        const DecimalStatus status =
            vela::platform::decimalFromDouble(std::strtod(entry.fields[1].c_str(), nullptr), result);
        return status == DecimalStatus::Ok ? textOf(result) : failureText(status);
    });
}

TEST(Decimal96Table, ConversionFromFloatAgrees) {
    checkAll("fromfloat", [](const TableCase& entry) {
        Decimal96 result{};
        const float value = static_cast<float>(std::strtod(entry.fields[1].c_str(), nullptr));
        const DecimalStatus status = vela::platform::decimalFromFloat(value, result);
        return status == DecimalStatus::Ok ? textOf(result) : failureText(status);
    });
}

TEST(Decimal96Table, ParsingAgrees) {
    checkAll("parse", [](const TableCase& entry) {
        Decimal96 result{};
        // The text goes straight to the parser, since operandOf would reject input that is
        // malformed or reads back differently.
        const std::string& text = entry.fields[1];
        const DecimalStatus status = vela::platform::parseDecimal(text.data(), text.size(), result);
        return status == DecimalStatus::Ok ? textOf(result) : failureText(status);
    });
}

}  // namespace
