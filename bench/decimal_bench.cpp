// The cost of decimal arithmetic and text: sums, products and quotients of
// two values (which must not allocate), and parsing and printing.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "vela/data/DotNetDecimal.h"
#include "vela/platform/Decimal96.h"

namespace {

using vela::data::DotNetDecimal;

// Operand pairs: small and aligned, scales far apart (the 192-bit path), and
// full 96-bit magnitudes that need rounding.
struct Operands {
    const char* left;
    const char* right;
};
const Operands operandSets[] = {
    {"12.50", "3.75"},
    {"1.5", "0.0000000000000000000000000007"},
    {"7.9228162514264337593543950335", "3.1889456702518647418381822736"},
};

void setLabel(benchmark::State& state) {
    const Operands& operands = operandSets[state.range(0)];
    // The first operand is made a std::string because two plain character pointers cannot be
    // joined with +.
    state.SetLabel(std::string(operands.left) + " , " + operands.right);
}

// Taking the operation as a template parameter gives each lambda its own instance, so the compiler
// can inline it and no indirect call is added to the time. Parsing stays outside the loop.
template <typename Operation>
void runBinary(benchmark::State& state, Operation operation) {
    const Operands& operands = operandSets[state.range(0)];
    DotNetDecimal left = DotNetDecimal::parse(operands.left);
    DotNetDecimal right = DotNetDecimal::parse(operands.right);
    for (auto _ : state) {
        // The operands are not const, so the compiler must assume they may have changed here.
        // Otherwise it could compute the result once and move it out of the loop.
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        DotNetDecimal result = operation(left, right);
        benchmark::DoNotOptimize(result);
    }
    setLabel(state);
}

void BM_DecimalAdd(benchmark::State& state) {
    runBinary(state, [](const DotNetDecimal& a, const DotNetDecimal& b) { return a + b; });
}
// The range ends are inclusive, so the arguments 0, 1 and 2 index operandSets directly; a new pair
// is measured only once this range is widened, here and in the two benchmarks below.
BENCHMARK(BM_DecimalAdd)->DenseRange(0, 2);

void BM_DecimalMultiply(benchmark::State& state) {
    runBinary(state, [](const DotNetDecimal& a, const DotNetDecimal& b) { return a * b; });
}
BENCHMARK(BM_DecimalMultiply)->DenseRange(0, 2);

void BM_DecimalDivide(benchmark::State& state) {
    runBinary(state, [](const DotNetDecimal& a, const DotNetDecimal& b) { return a / b; });
}
BENCHMARK(BM_DecimalDivide)->DenseRange(0, 2);

// Indexed by the benchmark argument: a short text with a trailing zero, the negative value of
// largest magnitude with its 29 digits, and a fraction with 28 decimals.
const char* const texts[] = {"12.50", "-79228162514264337593543950335", "0.3333333333333333333333333333"};

void BM_DecimalParse(benchmark::State& state) {
    const char* text = texts[state.range(0)];
    for (auto _ : state) {
        // This hides which text the pointer refers to, so the parse cannot be worked out ahead or
        // reused between iterations.
        benchmark::DoNotOptimize(text);
        DotNetDecimal value = DotNetDecimal::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(text);
}
BENCHMARK(BM_DecimalParse)->DenseRange(0, 2);

// The formatter alone, into a caller's buffer.
void BM_DecimalFormat(benchmark::State& state) {
    vela::platform::Decimal96 value{};
    const char* text = texts[state.range(0)];
    // The text is parsed once before the loop, and its length is passed without the terminating
    // zero.
    vela::platform::parseDecimal(text, std::char_traits<char>::length(text), value);
    char buffer[vela::platform::DecimalTextCapacity];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::size_t length = 0;
        vela::platform::formatDecimal(value, buffer, length);
        benchmark::DoNotOptimize(buffer);
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(text);
}
BENCHMARK(BM_DecimalFormat)->DenseRange(0, 2);

// Printing through a stream, as the serializers do; the stream is reused.
void BM_DecimalPrint(benchmark::State& state) {
    const DotNetDecimal value = DotNetDecimal::parse(texts[state.range(0)]);
    std::ostringstream stream;
    for (auto _ : state) {
        // Going back to the start overwrites the previous text. Without it each iteration would
        // append, and the stream's buffer would keep growing during the measurement.
        stream.seekp(0);
        value.toString(stream);
        // The text ends up inside the stream, with no result to hand to DoNotOptimize, so the
        // writes to memory are what must be kept.
        benchmark::ClobberMemory();
    }
    state.SetLabel(texts[state.range(0)]);
}
BENCHMARK(BM_DecimalPrint)->DenseRange(0, 2);

}  // namespace
