// The conversions between native values and raw value bytes, and the write
// protocol of Variables, shared by the value access sources and Variable.
//
// Raw bytes are read and written with memcpy: adaptor-owned storage gives no
// alignment promise, and memcpy of a fixed small size compiles to one load or
// store. Nothing here allocates.
//
// Internal to the library: not exported, not installed for clients to use.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/LogicalType.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/Error.h"

namespace vela {
namespace data {
namespace details {

template <class T>
inline T loadRaw(const void* address) {
    static_assert(std::is_trivially_copyable_v<T>, "raw values are copied byte for byte");
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <class T>
inline void storeRaw(void* address, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "raw values are copied byte for byte");
    std::memcpy(address, &value, sizeof value);
}

// `char` is the type of 8-bit characters: it moves a code unit 0..255
// (Latin-1) and follows the unsigned 8-bit rules, whatever the platform's
// char is, so that U+00E9 stays 233 on its way into any storage.
template <class T>
struct IntegerTraits {
    static constexpr bool isSigned = std::is_signed_v<T>;
    static constexpr long long min = static_cast<long long>(std::numeric_limits<T>::min());
    static constexpr unsigned long long max = static_cast<unsigned long long>(std::numeric_limits<T>::max());
};
template <>
struct IntegerTraits<char> : IntegerTraits<unsigned char> {};

// A value of an unsigned native type (char included) widened with zeros.
template <class T>
inline unsigned long long widenUnsigned(T value) {
    if constexpr (std::is_same_v<T, char>) return static_cast<unsigned char>(value);
    else return static_cast<unsigned long long>(value);
}

// A write into a layout that this library cannot store (an Integer or
// Character of another width, a Real of another encoding and storage, a
// date of another encoding, a category) would store nothing: it is refused
// rather than reported as done.
[[noreturn]] inline void reportUnknownLayout() {
    report(DataError::InvalidArgument, "Values without a known encoding and storage cannot be written",
           "specification");
}

template <class T>
inline T narrowSigned(long long value) {
    using Traits = IntegerTraits<T>;
    constexpr long long max = static_cast<long long>(Traits::max);
    if (value < Traits::min || value > max) error::Error::outOfRange(value, Traits::min, max, "value");
    return static_cast<T>(value);
}

template <class T>
inline T narrowUnsigned(unsigned long long value) {
    constexpr unsigned long long max = IntegerTraits<T>::max;
    if (value > max) error::Error::outOfRange(value, 0ULL, max, "value");
    return static_cast<T>(value);
}

// An integer of type T from the stored bytes of `storage` width; the bytes
// are taken as signed for a signed T and as unsigned otherwise. A width other
// than 1, 2, 4 or 8 gives 0.
template <class T>
inline T readInteger(const void* address, unsigned short storage) {
    if constexpr (IntegerTraits<T>::isSigned) {
        long long value;
        switch (storage) {
            case 1: value = loadRaw<std::int8_t>(address); break;
            case 2: value = loadRaw<std::int16_t>(address); break;
            case 4: value = loadRaw<std::int32_t>(address); break;
            case 8: value = loadRaw<std::int64_t>(address); break;
            default: return T(0);
        }
        return narrowSigned<T>(value);
    } else {
        unsigned long long value;
        switch (storage) {
            case 1: value = loadRaw<std::uint8_t>(address); break;
            case 2: value = loadRaw<std::uint16_t>(address); break;
            case 4: value = loadRaw<std::uint32_t>(address); break;
            case 8: value = loadRaw<std::uint64_t>(address); break;
            default: return T(0);
        }
        return narrowUnsigned<T>(value);
    }
}

// Stores `value` at `storage` width, signed values sign-extended and unsigned
// ones zero-extended; a value that does not fit raises the range error and
// stores nothing. Code units follow the unsigned rules. Another width is
// refused with reportUnknownLayout().
template <class T>
inline void writeInteger(void* address, unsigned short storage, T value) {
    if constexpr (IntegerTraits<T>::isSigned) {
        const long long wide = static_cast<long long>(value);
        switch (storage) {
            case 1: storeRaw(address, narrowSigned<std::int8_t>(wide)); break;
            case 2: storeRaw(address, narrowSigned<std::int16_t>(wide)); break;
            case 4: storeRaw(address, narrowSigned<std::int32_t>(wide)); break;
            case 8: storeRaw(address, static_cast<std::int64_t>(wide)); break;
            default: reportUnknownLayout();
        }
    } else {
        const unsigned long long wide = widenUnsigned(value);
        switch (storage) {
            case 1: storeRaw(address, narrowUnsigned<std::uint8_t>(wide)); break;
            case 2: storeRaw(address, narrowUnsigned<std::uint16_t>(wide)); break;
            case 4: storeRaw(address, narrowUnsigned<std::uint32_t>(wide)); break;
            case 8: storeRaw(address, static_cast<std::uint64_t>(wide)); break;
            default: reportUnknownLayout();
        }
    }
}

// Character storage holds an unsigned code unit of 8, 16 or 32 bits, whatever
// the native type that reads or writes it: a negative number or one above
// the width's largest unit (255, 65535, 4294967295) raises the range error
// with the range 0..largest, and nothing is stored or returned.
template <class Unit, class T>
inline Unit toCodeUnit(T value) {
    constexpr unsigned long long max = std::numeric_limits<Unit>::max();
    if constexpr (IntegerTraits<T>::isSigned) {
        const long long wide = static_cast<long long>(value);
        if (wide < 0 || static_cast<unsigned long long>(wide) > max)
            error::Error::outOfRange(wide, 0LL, static_cast<long long>(max), "value");
        return static_cast<Unit>(wide);
    } else {
        return narrowUnsigned<Unit>(widenUnsigned(value));
    }
}

template <class T>
inline void writeCharacter(void* address, unsigned short storage, T value) {
    switch (storage) {
        case 1: storeRaw(address, toCodeUnit<std::uint8_t>(value)); break;
        case 2: storeRaw(address, toCodeUnit<std::uint16_t>(value)); break;
        case 4: storeRaw(address, toCodeUnit<std::uint32_t>(value)); break;
        default: reportUnknownLayout();
    }
}

// A number of type T from the code unit in Character storage; another width
// gives 0.
template <class T>
inline T readCharacter(const void* address, unsigned short storage) {
    unsigned long long unit;
    switch (storage) {
        case 1: unit = loadRaw<std::uint8_t>(address); break;
        case 2: unit = loadRaw<std::uint16_t>(address); break;
        case 4: unit = loadRaw<std::uint32_t>(address); break;
        default: return T(0);
    }
    if constexpr (IntegerTraits<T>::isSigned) {
        // A unit of at most 32 bits fits a long long.
        return narrowSigned<T>(static_cast<long long>(unit));
    } else {
        return narrowUnsigned<T>(unit);
    }
}

// The integer and code-unit reads and writes of a layout: Character storage
// holds code units, every other one integers. A code unit (char, char16_t,
// char32_t) is an unsigned native type, so reading one narrower than the
// stored value (a char16_t from 32 bits holding U+1F600) raises the range
// error rather than dropping the high bits.
template <class T>
inline T readWhole(const void* address, const DataSpecification& layout) {
    if (layout.logicalType() == LogicalType::Character) return readCharacter<T>(address, layout.storage());
    return readInteger<T>(address, layout.storage());
}

template <class T>
inline void writeWhole(void* address, const DataSpecification& layout, T value) {
    if (layout.logicalType() == LogicalType::Character) writeCharacter(address, layout.storage(), value);
    else writeInteger(address, layout.storage(), value);
}

constexpr double SinglePrecisionLimit = 3.4028234663852886e38;

// A double narrowed to single precision without a range test: beyond the
// single range the result is the infinity of that sign (spelled out, since a
// plain conversion of such a value is undefined in C++).
inline float narrowToFloat(double value) {
    if (value > SinglePrecisionLimit) return std::numeric_limits<float>::infinity();
    if (value < -SinglePrecisionLimit) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

inline bool isFloat(const DataSpecification& spec, unsigned short storage) {
    return spec.encoding() == RealEncoding::Float && spec.storage() == storage;
}
inline bool isDecimal(const DataSpecification& spec) {
    return spec.encoding() == RealEncoding::DotNetDecimal && spec.storage() == RealStorage::Bits128;
}

// Present, all fields 0: what a Real of an unknown layout reads as decimal.
inline DotNetDecimal zeroDecimal() { return DotNetDecimal(0u, 0u, 0u, 0u); }

template <class T>
inline T readReal(const void* address, const DataSpecification& spec) {
    if (isFloat(spec, RealStorage::Bits32)) {
        const float stored = loadRaw<float>(address);
        if constexpr (std::is_same_v<T, DotNetDecimal>) return DotNetDecimal(stored);
        else return static_cast<T>(stored);
    }
    if (isFloat(spec, RealStorage::Bits64)) {
        const double stored = loadRaw<double>(address);
        if constexpr (std::is_same_v<T, DotNetDecimal>) return DotNetDecimal(stored);
        else if constexpr (std::is_same_v<T, float>) return narrowToFloat(stored);
        else return stored;
    }
    if (isDecimal(spec)) {
        const DotNetDecimal stored = loadRaw<DotNetDecimal>(address);
        if constexpr (std::is_same_v<T, DotNetDecimal>) return stored;
        else if constexpr (std::is_same_v<T, float>) return stored.toFloat32();
        else return stored.toFloat64();
    }
    if constexpr (std::is_same_v<T, DotNetDecimal>) return zeroDecimal();
    else return T(0);
}

template <class T>
inline void writeReal(void* address, const DataSpecification& spec, const T& value) {
    if (isFloat(spec, RealStorage::Bits32)) {
        if constexpr (std::is_same_v<T, DotNetDecimal>) {
            storeRaw(address, value.toFloat32());
        } else if constexpr (std::is_same_v<T, double>) {
            if (value > SinglePrecisionLimit || value < -SinglePrecisionLimit)
                error::Error::outOfRange(value, -SinglePrecisionLimit, SinglePrecisionLimit, "value");
            storeRaw(address, static_cast<float>(value));
        } else {
            storeRaw(address, value);
        }
    } else if (isFloat(spec, RealStorage::Bits64)) {
        if constexpr (std::is_same_v<T, DotNetDecimal>) storeRaw(address, value.toFloat64());
        else storeRaw(address, static_cast<double>(value));
    } else if (isDecimal(spec)) {
        if constexpr (std::is_same_v<T, DotNetDecimal>) storeRaw(address, value);
        else storeRaw(address, DotNetDecimal(value));
    } else {
        reportUnknownLayout();
    }
}

}  // namespace details

// The private state of Variables, for the value access sources.
struct details::ValueAccess::Internals {
    // Where a Variable's Basic value lies: only one bound to an attribute
    // asks its adaptor (Variable::data, which no class overrides); any
    // other has the address at hand, which saves a virtual call on every
    // typed access and every comparison of collection elements.
    static void* valueAddress(const Variable& variable, bool forUpdate) {
        if (variable.attribute_ == nullptr) return variable.valueAddress_;
        return variable.data(forUpdate);
    }

    static const void* readAddress(const Variable& variable) {
        const void* address = valueAddress(variable, false);
        if (address == nullptr) report(DataError::MissingValue, "value address");
        return address;
    }

    // Whether a write into `variable` raises the attribute change events:
    // it is bound to an attribute of an object whose store is not transient.
    // An adaptor that belongs to no store lives only in memory, like the
    // transient store's.
    static bool raisesEvents(const Variable& variable) {
        if (variable.attribute_ == nullptr || variable.adaptor_ == nullptr) return false;
        const data_store::DataStoreAdaptor* store = variable.adaptor_->dataStoreAdaptor();
        return store != nullptr && !store->isTransient();
    }

    // Replace a counted pointer, taking the new reference first (old and new
    // may be one object).
    static void replaceAdaptor(Variable& variable, data_adaptor::Adaptor* adaptor) {
        // Binding again to the same adaptor (the next attribute of the same
        // object, the next element of the same list) changes no count.
        if (adaptor == variable.adaptor_) return;
        if (adaptor != nullptr) adaptor->addRef();
        data_adaptor::Adaptor* old = variable.adaptor_;
        variable.adaptor_ = adaptor;
        if (old != nullptr) old->removeRef(false);
    }
    static void replaceAttribute(Variable& variable, data_adaptor::Attribute* attribute) {
        if (attribute == variable.attribute_) return;
        if (attribute != nullptr) attribute->addRef();
        data_adaptor::Attribute* old = variable.attribute_;
        variable.attribute_ = attribute;
        if (old != nullptr) old->removeRef(false);
    }

    static void zeroInlineValue(Variable& variable) {
        std::memset(variable.inlineValue_, 0, sizeof variable.inlineValue_);
    }

    // Makes `variable` a free value of `standard`: no adaptor, no attribute,
    // zeroed own bytes.
    static void makeFree(Variable& variable, DataSpecification* standard) {
        if (variable.attribute_ != nullptr) replaceAttribute(variable, nullptr);
        if (variable.adaptor_ != nullptr) replaceAdaptor(variable, nullptr);
        variable.valueAddress_ = variable.inlineValue_;
        variable.index_ = 0;
        zeroInlineValue(variable);
        variable.specification_ = standard;
    }

    // Makes `variable` a free value that is `adaptor` (which gains a
    // reference), under the adaptor's own specification: the state a free
    // Variable is in after a value was assigned to it.
    // An adaptor without specification reports
    // DataError::NullDataSpecification.
    static void holdFree(Variable& variable, data_adaptor::Adaptor* adaptor) {
        DataSpecification* spec = adaptor->specification(true);
        if (spec == nullptr) report(DataError::NullDataSpecification);
        // The reference is taken first: `variable` may hold the adaptor already.
        adaptor->addRef();
        makeFree(variable, spec);
        variable.adaptor_ = adaptor;
        variable.dataBound_ = false;
    }

    // The write protocol: a free Variable becomes a value of the native
    // type's standard specification (`standard()`, asked only then); a
    // data-bound one must accept the native type, is opened for update
    // (between the change events when they apply) and takes the value in its
    // own layout. `store(address, spec)` converts and stores.
    template <class Store>
    static void write(Variable& variable, bool accepted, DataSpecification* (*standard)(), Store&& store) {
        if (!variable.dataBound_) {
            DataSpecification* spec = standard();
            makeFree(variable, spec);
            store(variable.valueAddress_, *spec);
            return;
        }
        if (!accepted) variable.reportIncompatibleValue(standard());
        writeInPlace(variable, store);
    }

    // The write into the Variable's own layout, whether it is bound or not.
    // A write that raises events is first converted aside and the object
    // opened, so that a refused write (out of range, deleted or read-only
    // object) raises no event at all and changes nothing.
    template <class Store>
    static void writeInPlace(Variable& variable, Store&& store) {
        if (!raisesEvents(variable)) {
            void* address = valueAddress(variable, true);
            if (address == nullptr) report(DataError::MissingValue, "value address");
            store(address, *variable.specification_);
            return;
        }
        alignas(16) unsigned char converted[sizeof variable.inlineValue_] = {};
        store(converted, *variable.specification_);
        void* address = variable.data(true);
        if (address == nullptr) report(DataError::MissingValue, "value address");
        variable.onAttributeValueChanging();
        store(address, *variable.specification_);
        variable.adaptor_->closeObject(variable.attribute_, variable.index_);
        variable.onAttributeValueChanged();
    }

    // Binds the new, empty `variable` as setVariable does, but takes no
    // reference on `adaptor`: for the span of one typed read or write by a
    // caller that holds what keeps the adaptor alive (an object handle, whose
    // object holds its attribute values). Such a Variable never reaches the
    // caller; dropBorrowed() empties it before it goes, so that it gives back
    // nothing it did not take.
    static void bindBorrowed(Variable& variable, void* data, DataSpecification* spec,
                             data_adaptor::Adaptor* adaptor) {
        variable.adaptor_ = adaptor;
        variable.attribute_ = nullptr;
        variable.index_ = 0;
        variable.valueAddress_ = data != nullptr ? data : variable.inlineValue_;
        variable.specification_ = spec;
        variable.dataBound_ = true;
    }
    static void dropBorrowed(Variable& variable) {
        variable.adaptor_ = nullptr;
        variable.attribute_ = nullptr;
        variable.valueAddress_ = variable.inlineValue_;
    }

    [[noreturn]] static void reportIncompatible(const Variable& variable, const DataSpecification* expected) {
        variable.reportIncompatibleValue(expected);
    }

    static data_adaptor::Adaptor* adaptor(const Variable& variable) { return variable.adaptor_; }

    // The adaptor a typed read of the handle type wraps (the logical-type
    // test and its errors included), without a handle and so without a
    // reference: for reads that use the adaptor while the Variable holds it.
    template <class Handle>
    static typename HandleTraits<Handle>::AdaptorType* handleAdaptorOf(const Variable& variable) {
        return ValueAccess::handleAdaptor<Handle>(variable, false);
    }

    // Makes `variable` a free value that is the adaptor itself (a handle's
    // value), under `spec`, which the adaptor keeps alive.
    static void holdFree(Variable& variable, data_adaptor::Adaptor* adaptor, DataSpecification* spec) {
        // The new reference is taken first: the Variable may hold the same
        // adaptor already.
        adaptor->addRef();
        makeFree(variable, spec);
        variable.adaptor_ = adaptor;
        variable.dataBound_ = false;
    }
};

}  // namespace data
}  // namespace vela
