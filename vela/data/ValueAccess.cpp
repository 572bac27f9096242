/*
 * Moves native values in and out of a Variable's storage and binds Variables to the adaptors that
 * own it. A read gives the type's default for an empty Variable, tests the logical type, then
 * hands the value's address and the specification to a converter. A write works out whether the
 * type is accepted and passes that, with a function that stores the value, to Internals::write,
 * which serves bound and free Variables alike. The binders check their arguments first and then
 * replace the whole binding, so adaptor, attribute, index, address and specification stay in
 * agreement.
 */
#include "vela/data/ValueAccess.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace data {
namespace details {

// ---- Logical-type tests of the typed reads and writes ----------------------

namespace {

// bool: exactly Boolean. A category that merely includes Boolean (Basic,
// Simple) has no byte that a flag could be read from or written to.
bool acceptsBoolean(LogicalType::type type) { return type == LogicalType::Boolean; }

// The integers and `char`: any type with the Integer bit, or exactly Character.
bool acceptsInteger(LogicalType::type type) {
    // The bit test lets a category that includes Integer through; having no layout of its own, it
    // reads as 0 and refuses writes. Character needs equality, so a type that combines Character
    // with others but lacks Integer is refused here and accepted by acceptsCodeUnit.
    return (type & LogicalType::Integer) != 0 || type == LogicalType::Character;
}

// char16_t and char32_t: any type with the Character bit, or exactly Integer.
bool acceptsCodeUnit(LogicalType::type type) {
    return (type & LogicalType::Character) != 0 || type == LogicalType::Integer;
}

// Real has no crossover: reading an Integer Variable as double is reported, not converted.
bool acceptsReal(LogicalType::type type) { return (type & LogicalType::Real) != 0; }

template <class T>
T getInteger(const Variable& variable, bool noCheck) {
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return T(0);
    if (!noCheck && !acceptsInteger(spec->logicalType()))
        ValueAccess::Internals::reportIncompatible(variable, SpecificationForBase<T>::get());
    // noCheck drops only the type test; the specification still decides how the bytes are read. A
    // 16-bit 300 read as unsigned char raises the range error 0..255 instead of giving 44.
    return readWhole<T>(ValueAccess::Internals::readAddress(variable), *spec);
}

template <class T>
void setInteger(Variable& variable, T value) {
    const DataSpecification* spec = variable.specification();
    // Also false for an empty Variable, which is no error: a free Variable takes T's standard
    // specification whatever it held.
    const bool accepted = spec != nullptr && acceptsInteger(spec->logicalType());
    ValueAccess::Internals::write(variable, accepted, &SpecificationForBase<T>::get,
                                  [value](void* address, const DataSpecification& layout) {
                                      // Uses the layout handed in, not the specification read
                                      // above, because a free Variable changes specification
                                      // during the write. Writing 300 to bound 8-bit Integer
                                      // storage raises the range error and leaves the old byte.
                                      writeWhole(address, layout, value);
                                  });
}

template <class T>
T getCodeUnit(const Variable& variable, bool noCheck) {
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return T(0);
    if (!noCheck && !acceptsCodeUnit(spec->logicalType()))
        ValueAccess::Internals::reportIncompatible(variable, SpecificationForBase<T>::get());
    return readWhole<T>(ValueAccess::Internals::readAddress(variable), *spec);
}

template <class T>
void setCodeUnit(Variable& variable, T value) {
    const DataSpecification* spec = variable.specification();
    const bool accepted = spec != nullptr && acceptsCodeUnit(spec->logicalType());
    ValueAccess::Internals::write(variable, accepted, &SpecificationForBase<T>::get,
                                  [value](void* address, const DataSpecification& layout) {
                                      // A char16_t 0x20AC is 8364, so 8-bit Character storage
                                      // refuses it with the range 0..255, while 16-bit storage
                                      // takes it.
                                      writeWhole(address, layout, value);
                                  });
}

template <class T>
T emptyReal() {
    // T(0) would make an empty Variable look like a stored decimal zero; the null decimal keeps
    // the two apart.
    if constexpr (std::is_same_v<T, DotNetDecimal>) return DotNetDecimal();  // null
    else return T(0);
}

template <class T>
T getReal(const Variable& variable, bool noCheck) {
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return emptyReal<T>();
    if (!noCheck && !acceptsReal(spec->logicalType()))
        ValueAccess::Internals::reportIncompatible(variable, SpecificationForBase<T>::get());
    // An empty Variable has already returned its default, but a stored null decimal read as float
    // or double is reported as NullValue, since those types have no null.
    return readReal<T>(ValueAccess::Internals::readAddress(variable), *spec);
}

template <class T>
void setReal(Variable& variable, const T& value) {
    const DataSpecification* spec = variable.specification();
    const bool accepted = spec != nullptr && acceptsReal(spec->logicalType());
    ValueAccess::Internals::write(variable, accepted, &SpecificationForBase<T>::get,
                                  [&value](void* address, const DataSpecification& layout) {
                                      // The value is captured by reference, so the store has to
                                      // run before setReal returns. A double 1e39 exceeds the
                                      // largest float, near 3.4e38, and is refused by Float 32bit
                                      // storage.
                                      writeReal(address, layout, value);
                                  });
}

}  // namespace

// ---- Basic reads and writes ------------------------------------------------

template <>
bool ValueAccess::get<bool>(const Variable& variable, bool noCheck) {
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return false;
    // With noCheck the caller vouches that a flag byte is at the address: a 32-bit 256 on a
    // little-endian machine starts with a zero byte and would read as false.
    if (!noCheck && !acceptsBoolean(spec->logicalType()))
        Internals::reportIncompatible(variable, SpecificationForBase<bool>::get());
    // One byte whatever the storage says.
    return loadRaw<std::uint8_t>(Internals::readAddress(variable)) != 0;
}

template <>
void ValueAccess::set<bool>(Variable& variable, const bool& value) {
    const DataSpecification* spec = variable.specification();
    const bool accepted = spec != nullptr && acceptsBoolean(spec->logicalType());
    Internals::write(variable, accepted, &SpecificationForBase<bool>::get,
                     [value](void* address, const DataSpecification&) {
                         storeRaw(address, static_cast<std::uint8_t>(value ? 1 : 0));
                     });
}

// Each type listed needs its declaration in the header as well; without it, get<T> would fall to
// the general template, which looks for an adaptor type that numbers do not have.
#define VELA_DATA_INTEGER_ACCESS(T)                                                              \
    template <>                                                                                  \
    T ValueAccess::get<T>(const Variable& variable, bool noCheck) {                              \
        return getInteger<T>(variable, noCheck);                                                 \
    }                                                                                            \
    template <>                                                                                  \
    void ValueAccess::set<T>(Variable & variable, const T& value) {                              \
        setInteger<T>(variable, value);                                                          \
    }
VELA_DATA_INTEGER_ACCESS(char)
VELA_DATA_INTEGER_ACCESS(signed char)
VELA_DATA_INTEGER_ACCESS(unsigned char)
VELA_DATA_INTEGER_ACCESS(short)
VELA_DATA_INTEGER_ACCESS(unsigned short)
VELA_DATA_INTEGER_ACCESS(int)
VELA_DATA_INTEGER_ACCESS(unsigned int)
VELA_DATA_INTEGER_ACCESS(long long)
VELA_DATA_INTEGER_ACCESS(unsigned long long)
#undef VELA_DATA_INTEGER_ACCESS

template <>
char16_t ValueAccess::get<char16_t>(const Variable& variable, bool noCheck) {
    return getCodeUnit<char16_t>(variable, noCheck);
}
template <>
void ValueAccess::set<char16_t>(Variable& variable, const char16_t& value) {
    setCodeUnit<char16_t>(variable, value);
}
template <>
char32_t ValueAccess::get<char32_t>(const Variable& variable, bool noCheck) {
    return getCodeUnit<char32_t>(variable, noCheck);
}
template <>
void ValueAccess::set<char32_t>(Variable& variable, const char32_t& value) {
    setCodeUnit<char32_t>(variable, value);
}

template <>
float ValueAccess::get<float>(const Variable& variable, bool noCheck) {
    return getReal<float>(variable, noCheck);
}
template <>
void ValueAccess::set<float>(Variable& variable, const float& value) {
    setReal<float>(variable, value);
}
template <>
double ValueAccess::get<double>(const Variable& variable, bool noCheck) {
    return getReal<double>(variable, noCheck);
}
template <>
void ValueAccess::set<double>(Variable& variable, const double& value) {
    setReal<double>(variable, value);
}
template <>
DotNetDecimal ValueAccess::get<DotNetDecimal>(const Variable& variable, bool noCheck) {
    return getReal<DotNetDecimal>(variable, noCheck);
}
template <>
void ValueAccess::set<DotNetDecimal>(Variable& variable, const DotNetDecimal& value) {
    // A null decimal written to a bound Float is reported as NullValue and the old number stays;
    // decimal storage can hold it.
    setReal<DotNetDecimal>(variable, value);
}

// ---- Binders ---------------------------------------------------------------

void ValueAccess::setVariable(Variable& variable, void* data, DataSpecification* spec,
                              data_adaptor::Adaptor* adaptor) {
    // A Variable without adaptor keeps its value in its own bytes, so raw
    // storage always needs the adaptor that owns it. Without `data` the
    // adaptor is the value itself (a string, a list, an attribute ...).
    if (adaptor == nullptr) report(DataError::InvalidArgument, "Null argument", "adaptor");
    // Settled before the Variable is touched, so a failed bind leaves the earlier binding whole.
    DataSpecification* resolved = spec != nullptr ? spec : adaptor->specification(true);
    if (resolved == nullptr) report(DataError::NullDataSpecification);

    Internals::replaceAdaptor(variable, adaptor);
    // Dropping the attribute, and the index below, keeps currentAccessor from matching this raw
    // binding to an attribute bound earlier.
    Internals::replaceAttribute(variable, nullptr);
    variable.index_ = 0;
    Internals::zeroInlineValue(variable);
    // Without raw storage a Basic read finds the zeroed own bytes, never a
    // null address.
    variable.valueAddress_ = data != nullptr ? data : variable.inlineValue_;
    variable.specification_ = resolved;
    variable.dataBound_ = true;
}

void ValueAccess::setVariable(Variable& variable, data_adaptor::Attribute* attribute, unsigned int index,
                              DataSpecification* spec, data_adaptor::Adaptor* adaptor) {
    if (attribute == nullptr) report(DataError::InvalidArgument, "Null argument", "attribute");
    if (adaptor == nullptr) report(DataError::InvalidArgument, "Null argument", "adaptor");
    DataSpecification* resolved = spec != nullptr ? spec : attribute->attributeValueSpecification();
    if (resolved == nullptr) report(DataError::NullDataSpecification);

    Internals::replaceAdaptor(variable, adaptor);
    Internals::replaceAttribute(variable, attribute);
    variable.index_ = index;
    Internals::zeroInlineValue(variable);
    // No address is kept, because each access asks the adaptor for it anew; a leftover pointer
    // would still name the storage of the earlier binding.
    variable.valueAddress_ = nullptr;
    variable.specification_ = resolved;
    variable.dataBound_ = true;
}

// Null does not mean empty: a string with a specification but no adaptor is a null string, and
// plain values can live in the Variable's own bytes. The pointer relies on the Variable's
// reference, so a caller that keeps it longer must add its own.
data_adaptor::Adaptor* ValueAccess::currentAccessor(const Variable& variable) { return variable.adaptor_; }

data_adaptor::Adaptor* ValueAccess::currentAccessor(const Variable& variable, data_adaptor::Attribute* attribute,
                                                    unsigned int index, const data_store::DataStoreAdaptor* store) {
    data_adaptor::Adaptor* adaptor = variable.adaptor_;
    if (adaptor == nullptr || adaptor->dataStoreAdaptor() != store) return nullptr;
    // Both must match: index 2 of an attribute does not answer for index 3. A raw binding has a
    // null attribute and index 0, so it matches only a query for those.
    if (variable.attribute_ != attribute || variable.index_ != index) return nullptr;
    return adaptor;
}

}  // namespace details
}  // namespace data
}  // namespace vela
