/*
 * Turns a numeric Variable into a DotNetDecimal by narrowing down in steps: the logical type picks
 * the integer or real reader, the encoding picks the family of C++ types, and the storage width
 * picks the exact one. A combination that no branch accepts ends in reportNotConvertible, which
 * does not return, so the functions need no fallback result.
 */
#include "vela/data/DecimalFor.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"

namespace vela {
namespace data {

namespace {

using details::ValueAccess;

[[noreturn]] void reportNotConvertible(LogicalType::type type) {
    report(DataError::CannotConvertToDecimal, LogicalType::toString(type));
}

DotNetDecimal integerDecimal(const Variable& variable, const DataSpecification& spec) {
    const bool isSigned = spec.encoding() == IntegerEncoding::Signed;
    // Once this test has passed, isSigned being false means Unsigned and nothing else, which the
    // switch relies on. The choice matters for the same stored bits: the byte 0xFF reads as -1
    // when signed and 255 when unsigned.
    if (!isSigned && spec.encoding() != IntegerEncoding::Unsigned) reportNotConvertible(spec.logicalType());
    // Read at the stored width without the logical-type test: the value
    // always fits its own width, so no range error can arise.
    switch (spec.storage()) {
        case IntegerStorage::Bits8:
            return isSigned ? DotNetDecimal(ValueAccess::get<signed char>(variable, true))
                            : DotNetDecimal(ValueAccess::get<unsigned char>(variable, true));
        case IntegerStorage::Bits16:
            return isSigned ? DotNetDecimal(ValueAccess::get<short>(variable, true))
                            : DotNetDecimal(ValueAccess::get<unsigned short>(variable, true));
        case IntegerStorage::Bits32:
            return isSigned ? DotNetDecimal(ValueAccess::get<int>(variable, true))
                            : DotNetDecimal(ValueAccess::get<unsigned int>(variable, true));
        case IntegerStorage::Bits64:
            return isSigned ? DotNetDecimal(ValueAccess::get<long long>(variable, true))
                            : DotNetDecimal(ValueAccess::get<unsigned long long>(variable, true));
        default: reportNotConvertible(spec.logicalType());
    }
}

DotNetDecimal realDecimal(const Variable& variable, const DataSpecification& spec) {
    if (spec.encoding() == RealEncoding::Float) {
        // Read as float and not widened to double, because DotNetDecimal converts the two through
        // different platform functions.
        if (spec.storage() == RealStorage::Bits32) return DotNetDecimal(ValueAccess::get<float>(variable, true));
        if (spec.storage() == RealStorage::Bits64) return DotNetDecimal(ValueAccess::get<double>(variable, true));
        // Float encoding with any other storage is read as a stored decimal, with no conversion.
        return ValueAccess::get<DotNetDecimal>(variable, true);
    }
    if (spec.encoding() == RealEncoding::DotNetDecimal) return ValueAccess::get<DotNetDecimal>(variable, true);
    reportNotConvertible(spec.logicalType());
}

}  // namespace

DotNetDecimal decimalFor(const Variable& variable) {
    const DataSpecification* spec = variable.specification();
    // Must come before the switch, which dereferences the specification.
    if (spec == nullptr) report(DataError::NullValue);
    switch (spec->logicalType()) {
        case LogicalType::Integer: return integerDecimal(variable, *spec);
        case LogicalType::Real: return realDecimal(variable, *spec);
        default: reportNotConvertible(spec->logicalType());
    }
}

}  // namespace data
}  // namespace vela
