// Typed value access on the hot path: reads and writes of free and raw-bound
// Variables, ordering of numbers of different kinds, and copying Variables.
// None of these should allocate for Basic values.
#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Adaptor.h"

using namespace vela::data;
using Access = details::ValueAccess;

namespace {

// Storage that an adaptor owns, as a collection slot or an object attribute
// is handed out.
class Slots : public vela::data_adaptor::Adaptor {
public:
    // The specification given here describes the one value kept in bytes; each benchmark passes
    // the same pointer again to setVariable, so the two must agree.
    explicit Slots(DataSpecification* spec) : Adaptor(spec, nullptr) {}
    // These two overrides only satisfy the base class: any two Slots count as equal and setEqualTo
    // copies nothing, so the benchmarks write to bytes through a bound Variable.
    int compare(const Adaptor&) const override { return 0; }
    void setEqualTo(const Adaptor&) override {}
    // Starts zeroed and must be at least as wide as the bound value; the widest used here is four
    // bytes, an int or a float.
    unsigned char bytes[16] = {};

private:
    const char* typeName() const override { return "bench::Slots"; }
};

void BM_GetIntFromFreeVariable(benchmark::State& state) {
    Variable value;
    // Storing once before the loop leaves only the read inside the timed part.
    Access::set<int>(value, 42);
    for (auto _ : state) benchmark::DoNotOptimize(Access::get<int>(value));
}
BENCHMARK(BM_GetIntFromFreeVariable);

void BM_SetIntOnFreeVariable(benchmark::State& state) {
    Variable value;
    int i = 0;
    for (auto _ : state) {
        Access::set<int>(value, ++i);
        // Makes the compiler assume that memory is read here, so it can't drop stores that the
        // next iteration overwrites.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetIntOnFreeVariable);

void BM_GetLongLongFromRawBoundInt16(benchmark::State& state) {
    // Declared ahead of owner and bound, so it is destroyed after them; both use the raw pointer.
    boost::intrusive_ptr<DataSpecification> int16 =
        DataSpecificationBuilder<4>()
            .setEncoding(IntegerEncoding::Signed)
            .setStorage(IntegerStorage::Bits16)
            .build(DataSpecificationLevel::Access);
    boost::intrusive_ptr<Slots> owner(new Slots(int16.get()));
    Variable bound;
    // Binding comes before the first set, so that -7 lands in owner->bytes as a 16-bit value and
    // each timed read has to widen it to long long.
    Access::setVariable(bound, owner->bytes, int16.get(), owner.get());
    Access::set<short>(bound, -7);
    for (auto _ : state) benchmark::DoNotOptimize(Access::get<long long>(bound));
}
BENCHMARK(BM_GetLongLongFromRawBoundInt16);

void BM_SetIntOnRawBoundInt16WithRangeCheck(benchmark::State& state) {
    boost::intrusive_ptr<DataSpecification> int16 =
        DataSpecificationBuilder<4>()
            .setEncoding(IntegerEncoding::Signed)
            .setStorage(IntegerStorage::Bits16)
            .build(DataSpecificationLevel::Access);
    boost::intrusive_ptr<Slots> owner(new Slots(int16.get()));
    Variable bound;
    Access::setVariable(bound, owner->bytes, int16.get(), owner.get());
    int i = 0;
    for (auto _ : state) {
        // The mask keeps the value within 0 to 16383, which fits Int16, so no store fails its
        // range check: 16384 & 0x3FFF wraps to 0.
        Access::set<int>(bound, (++i) & 0x3FFF);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetIntOnRawBoundInt16WithRangeCheck);

void BM_GetDoubleFromRawBoundFloat32(benchmark::State& state) {
    // A plain pointer is enough, because standard specifications live as long as the process.
    DataSpecification* float32 = SpecificationForBase<float>::get();
    boost::intrusive_ptr<Slots> owner(new Slots(float32));
    Variable bound;
    Access::setVariable(bound, owner->bytes, float32, owner.get());
    Access::set<float>(bound, 1.5f);
    for (auto _ : state) benchmark::DoNotOptimize(Access::get<double>(bound));
}
BENCHMARK(BM_GetDoubleFromRawBoundFloat32);

void BM_CompareInt32WithUInt64(benchmark::State& state) {
    Variable left;
    Variable right;
    Access::set<int>(left, -5);
    // A hard pair for mixed signedness: the usual C++ conversion would turn -5 into
    // 18446744073709551611 and order it after 5.
    Access::set<unsigned long long>(right, 5);
    for (auto _ : state) benchmark::DoNotOptimize(left.compare(right));
}
BENCHMARK(BM_CompareInt32WithUInt64);

void BM_CompareInt16WithDouble(benchmark::State& state) {
    Variable left;
    Variable right;
    Access::set<short>(left, 3);
    // The values differ only in the fraction, so a comparison that cut 3.5 down to an integer
    // would call them equal.
    Access::set<double>(right, 3.5);
    for (auto _ : state) benchmark::DoNotOptimize(left.compare(right));
}
BENCHMARK(BM_CompareInt16WithDouble);

void BM_CopyFreeVariable(benchmark::State& state) {
    Variable value;
    Access::set<long long>(value, 123456789);
    for (auto _ : state) {
        // The copy dies at the end of each iteration, so the time covers construction and
        // destruction together.
        Variable copy(value);
        benchmark::DoNotOptimize(&copy);
    }
}
BENCHMARK(BM_CopyFreeVariable);

void BM_CopyRawBoundVariable(benchmark::State& state) {
    DataSpecification* int32 = SpecificationForBase<int>::get();
    boost::intrusive_ptr<Slots> owner(new Slots(int32));
    Variable bound;
    // No value is set after binding; the slot keeps its zero bytes, as only the copying of the
    // binding matters.
    Access::setVariable(bound, owner->bytes, int32, owner.get());
    for (auto _ : state) {
        Variable copy(bound);  // one more reference on the owner, and back
        benchmark::DoNotOptimize(&copy);
    }
}
BENCHMARK(BM_CopyRawBoundVariable);

}  // namespace
