#include "vela/data_store/transient/TransientString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/platform/Error.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The most code units a string may reserve; more is a range error rather
// than an allocation that cannot succeed.
constexpr unsigned long long kMostUnits = 2147483647ULL;

// The fixed storage size of a Fixed string's specification; a
// specification without one still leaves room for the terminator.
unsigned short fixedStorageSizeOf(const data::DataSpecification* spec) {
    const auto* facet = spec != nullptr ? dynamic_cast<const data::StringFacet*>(spec->facet()) : nullptr;
    const unsigned short size = facet != nullptr ? facet->fixedStorageSize() : 0;
    return size == 0 ? 1 : size;
}

template <class Unit>
Unit* allocateUnits(std::size_t units) {
    if (units > kMostUnits) error::Error::outOfRange(static_cast<unsigned long long>(units), 0ULL, kMostUnits, "count");
    // Through the global allocation function, as every other allocation of
    // the library is, so that whatever counts the process's memory sees
    // strings too.
    Unit* buffer = static_cast<Unit*>(::operator new(sizeof(Unit) * (units + 1), std::nothrow));
    if (buffer == nullptr) {
        const std::string detail = std::to_string(units) + " code units";
        error::Error::overflow("Not enough memory for the string", detail.c_str());
    }
    return buffer;
}

template <class Unit>
std::size_t unitsOf(const Unit* text) {
    return std::char_traits<Unit>::length(text);
}

// The length of a text of the kind's own code units. UTF-8 text is found
// valid first, so that a UTF-8 string never holds bytes that do not decode;
// byte strings hold any bytes, and UTF-16 and UTF-32 strings take their
// units as they come (what does not decode is refused where it is counted
// or converted).
template <class T, class Unit>
std::size_t validUnitsOf(const Unit* text) {
    if constexpr (std::is_same<T, data_adaptor::Utf8String>::value)
        return data::codec::requireUtf8(text);
    else
        return unitsOf(text);
}

// Each byte widened with its sign to one wider unit.
template <class Wide>
void widenBytes(const char* text, std::size_t units, Wide* out) {
    for (std::size_t i = 0; i < units; ++i)
        out[i] = static_cast<Wide>(static_cast<typename std::make_signed<Wide>::type>(static_cast<signed char>(text[i])));
    out[units] = 0;
}

}  // namespace

template <class T, int N>
TransientStringBase<T, N>::TransientStringBase(data::DataSpecification* spec, const DataStoreAdaptor* store,
                                               bool startEmpty)
    : T(spec, store), contents_(nullptr), capacity_(0), version_(0xFFFFFFFFu), size_(0) {
    if (isFixed()) {
        const unsigned short size = fixedStorageSizeOf(spec);
        contents_ = allocateUnits<Unit>(size - 1);
        std::memset(contents_, 0, sizeof(Unit) * size);
        capacity_ = size;
    } else if (startEmpty) {
        // What reserve(0) leaves a null string as, without a buffer of its
        // own until it gets text: empty, of capacity 0, one change counted.
        contents_ = sharedEmpty();
        changed();
    }
}

template <class T, int N>
TransientStringBase<T, N>::~TransientStringBase() {
    freeContents();
}

template <class T, int N>
auto TransientStringBase<T, N>::sharedEmpty() -> Unit* {
    static Unit terminator[1] = {0};
    return terminator;
}

template <class T, int N>
void TransientStringBase<T, N>::freeContents() {
    if (contents_ != sharedEmpty() && contents_ != inline_) ::operator delete(contents_);
}

template <class T, int N>
auto TransientStringBase<T, N>::acquire(std::size_t units) -> Unit* {
    if (!isFixed() && units < InlineUnits) return inline_;
    return allocateUnits<Unit>(units);
}

template <class T, int N>
unsigned long long TransientStringBase<T, N>::size() const {
    if (contents_ == nullptr) return 0;
    if (size_ == UnknownSize) size_ = static_cast<std::uint32_t>(unitsOf(contents_));
    return size_;
}

template <class T, int N>
unsigned long long TransientStringBase<T, N>::length() const {
    if constexpr (std::is_same<T, data_adaptor::Utf8String>::value) {
        const data::codec::Measure measure = data::codec::measureUtf8(contents_, true);
        if (!measure.valid) data::report(data::DataError::InvalidUtf8String);
        return measure.targetUnits;
    } else if constexpr (std::is_same<T, data_adaptor::Utf16String>::value) {
        const data::codec::Measure measure = data::codec::measureUtf16(contents_, true);
        if (!measure.valid) data::report(data::DataError::InvalidUtf16String);
        return measure.targetUnits;
    } else {
        return size();
    }
}

template <class T, int N>
unsigned long long TransientStringBase<T, N>::capacity() const {
    return isFixed() ? capacity_ - 1u : capacity_;
}

template <class T, int N>
unsigned long long TransientStringBase<T, N>::fixedCapacity() const {
    return isFixed() ? capacity_ - 1u : 0;
}

template <class T, int N>
bool TransientStringBase<T, N>::empty() const {
    return contents_ == nullptr || contents_[0] == 0;
}

template <class T, int N>
bool TransientStringBase<T, N>::isNull() const {
    return contents_ == nullptr;
}

template <class T, int N>
bool TransientStringBase<T, N>::openForSequencing(int& version) {
    const int current = static_cast<int>(version_);
    const bool differs = version != current;
    version = current;
    return differs;
}

template <class T, int N>
auto TransientStringBase<T, N>::getImpl() const -> const Unit* {
    return contents_;
}

template <class T, int N>
void TransientStringBase<T, N>::reserve(unsigned long long count) {
    if (isFixed()) {
        if (count >= capacity_) data::report(data::DataError::FixedStringOverflow, static_cast<int>(capacity_ - 1));
        return;
    }
    if (capacity_ != 0 && capacity_ >= count) return;
    if (count > kMostUnits) error::Error::outOfRange(count, 0ULL, kMostUnits, "count");

    // The capacity is kept modulo 65536, so it may understate what the
    // contents already hold: never make the buffer smaller than they are.
    const std::size_t held = static_cast<std::size_t>(size());
    const std::size_t units = std::max<std::size_t>(static_cast<std::size_t>(count), held);
    Unit* fresh = acquire(units);
    if (contents_ != nullptr)
        std::memmove(fresh, contents_, sizeof(Unit) * (held + 1));
    else
        fresh[0] = 0;
    freeContents();
    contents_ = fresh;
    capacity_ = static_cast<std::uint16_t>(units);
    // The room is the library's conversions' to fill in place.
    size_ = UnknownSize;
    // A sequence under way holds the old buffer: let it see a change.
    changed();
}

template <class T, int N>
void TransientStringBase<T, N>::shrinkTo(std::size_t units) {
    if (isFixed() || contents_ == nullptr) return;
    contents_[units] = 0;
    size_ = static_cast<std::uint32_t>(units);
    if (contents_ != inline_) {
        // The text moves into room of its size (inside the string when it
        // fits); should there be no memory for that, it keeps the larger
        // block and its capacity.
        Unit* smaller = units < InlineUnits
                            ? inline_
                            : static_cast<Unit*>(::operator new(sizeof(Unit) * (units + 1), std::nothrow));
        if (smaller == nullptr) {
            changed();
            return;
        }
        std::memcpy(smaller, contents_, sizeof(Unit) * (units + 1));
        ::operator delete(contents_);
        contents_ = smaller;
    }
    capacity_ = static_cast<std::uint16_t>(units);
    changed();
}

template <class T, int N>
void TransientStringBase<T, N>::clearImpl() {
    if (contents_ != nullptr && contents_ != sharedEmpty()) contents_[0] = 0;
    size_ = 0;
    changed();
}

template <class T, int N>
void TransientStringBase<T, N>::setNull() {
    if (isFixed()) {
        contents_[0] = 0;
    } else {
        freeContents();
        contents_ = nullptr;
        capacity_ = 0;
    }
    size_ = 0;
    changed();
}

template <class T, int N>
auto TransientStringBase<T, N>::roomFor(std::size_t units, bool appending) -> Unit* {
    const std::size_t held = appending ? static_cast<std::size_t>(size()) : 0;
    if (isFixed()) {
        if (held + units >= capacity_) data::report(data::DataError::FixedStringOverflow, static_cast<int>(capacity_ - 1));
        // The caller writes the units and the terminator.
        size_ = static_cast<std::uint32_t>(held + units);
        return contents_ + held;
    }
    const std::size_t total = held + units;
    if (contents_ != nullptr && capacity_ != 0 && capacity_ >= total) {
        size_ = static_cast<std::uint32_t>(total);
        return contents_ + held;
    }
    Unit* fresh = acquire(total);
    if (appending && contents_ != nullptr) std::memmove(fresh, contents_, sizeof(Unit) * held);
    fresh[held] = 0;
    freeContents();
    contents_ = fresh;
    capacity_ = static_cast<std::uint16_t>(total);
    size_ = static_cast<std::uint32_t>(total);
    return contents_ + held;
}

template <class T, int N>
void TransientStringBase<T, N>::setImpl(const Unit* text) {
    if (text == nullptr) {
        setNull();
        return;
    }
    const std::size_t units = validUnitsOf<T>(text);
    // The text may lie inside the current buffer (a string set from its own
    // contents): copy it out of the old buffer before that one is freed.
    const std::size_t held = static_cast<std::size_t>(size());
    const bool inside = contents_ != nullptr && text >= contents_ && text <= contents_ + held;
    if (inside && !isFixed() && (capacity_ == 0 || capacity_ < units)) {
        Unit* fresh = acquire(units);
        std::memmove(fresh, text, sizeof(Unit) * (units + 1));
        freeContents();
        contents_ = fresh;
        capacity_ = static_cast<std::uint16_t>(units);
        size_ = static_cast<std::uint32_t>(units);
    } else {
        Unit* out = roomFor(units, false);
        std::memmove(out, text, sizeof(Unit) * (units + 1));
    }
    changed();
}

template <class T, int N>
void TransientStringBase<T, N>::appendImpl(const Unit* text) {
    if (text == nullptr) return;
    const std::size_t units = validUnitsOf<T>(text);
    const std::size_t held = static_cast<std::size_t>(size());
    const bool inside = contents_ != nullptr && text >= contents_ && text <= contents_ + held;
    if (inside) {
        // Appending (part of) the string to itself: keep the text aside,
        // since growing frees the buffer it lies in.
        std::basic_string<Unit> copy(text, units);
        Unit* out = roomFor(units, true);
        std::memcpy(out, copy.data(), sizeof(Unit) * units);
        out[units] = 0;
    } else {
        Unit* out = roomFor(units, true);
        std::memcpy(out, text, sizeof(Unit) * units);
        out[units] = 0;
    }
    changed();
}

// --- Foreign code units ------------------------------------------------------

namespace {

std::size_t byteUnitsOf(const wchar_t* text) {
    std::size_t units = 0;
    for (const wchar_t* p = text; *p != 0; ++p, ++units)
        if (static_cast<unsigned long>(*p) > 255) data::report(data::DataError::CharacterOverflow);
    return units;
}

void narrowBytes(const wchar_t* text, std::size_t units, char* out) {
    for (std::size_t i = 0; i < units; ++i) out[i] = static_cast<char>(static_cast<unsigned char>(text[i]));
    out[units] = 0;
}

// wchar_t text into a byte string: one byte per unit, none above 255.
class NarrowedBytes {
public:
    explicit NarrowedBytes(const wchar_t* text) : units_(byteUnitsOf(text)) {}
    std::size_t units() const { return units_; }
    void write(const wchar_t* text, char* out) const { narrowBytes(text, units_, out); }

private:
    std::size_t units_;
};

// char bytes into a UTF-16 or UTF-32 string, each widened with its sign.
class WidenedBytes {
public:
    explicit WidenedBytes(const char* text) : units_(std::strlen(text)) {}
    std::size_t units() const { return units_; }
    template <class Wide>
    void write(const char* text, Wide* out) const {
        widenBytes(text, units_, out);
    }

private:
    std::size_t units_;
};

// UTF-16 wchar_t text into a UTF-8 (`toUtf32` false) or a UTF-32 string.
template <bool toUtf32>
class ConvertedUtf16 {
public:
    explicit ConvertedUtf16(const wchar_t* text) : measure_(data::codec::measureUtf16(text, toUtf32)) {
        if (!measure_.valid) data::codec::throwInvalidUtf16();
    }
    std::size_t units() const { return measure_.targetUnits; }
    template <class Unit>
    void write(const wchar_t* text, Unit* out) const {
        if constexpr (toUtf32)
            data::codec::convertUtf16ToUtf32(text, measure_, out);
        else
            data::codec::convertUtf16ToUtf8(text, measure_, out);
    }

private:
    data::codec::Measure measure_;
};

}  // namespace

template <class T, int N>
template <class Conversion, class Foreign>
void TransientStringBase<T, N>::changeForeign(const Foreign* text, bool appending) {
    if (text == nullptr) {
        if (!appending) setNull();
        return;
    }
    const Conversion conversion(text);
    conversion.write(text, roomFor(conversion.units(), appending));
    changed();
}

template <int N>
TransientString<data_adaptor::ByteString, N, 1, 0>::~TransientString() = default;

template <int N>
void TransientString<data_adaptor::ByteString, N, 1, 0>::setImpl(const wchar_t* text) {
    this->template changeForeign<NarrowedBytes>(text, false);
}

template <int N>
void TransientString<data_adaptor::ByteString, N, 1, 0>::appendImpl(const wchar_t* text) {
    this->template changeForeign<NarrowedBytes>(text, true);
}

template <int N>
TransientString<data_adaptor::Utf8String, N, 1, 0>::~TransientString() = default;

template <int N>
void TransientString<data_adaptor::Utf8String, N, 1, 0>::setImpl(const wchar_t* text) {
    this->template changeForeign<ConvertedUtf16<false>>(text, false);
}

template <int N>
void TransientString<data_adaptor::Utf8String, N, 1, 0>::appendImpl(const wchar_t* text) {
    this->template changeForeign<ConvertedUtf16<false>>(text, true);
}

template <int N>
TransientString<data_adaptor::Utf16String, N, 0, 1>::~TransientString() = default;

template <int N>
void TransientString<data_adaptor::Utf16String, N, 0, 1>::setImpl(const char* text) {
    this->template changeForeign<WidenedBytes>(text, false);
}

template <int N>
void TransientString<data_adaptor::Utf16String, N, 0, 1>::appendImpl(const char* text) {
    this->template changeForeign<WidenedBytes>(text, true);
}

template <int N>
TransientString<data_adaptor::Utf32String, N, 0, 0>::~TransientString() = default;

template <int N>
void TransientString<data_adaptor::Utf32String, N, 0, 0>::setImpl(const wchar_t* text) {
    this->template changeForeign<ConvertedUtf16<true>>(text, false);
}

template <int N>
void TransientString<data_adaptor::Utf32String, N, 0, 0>::appendImpl(const wchar_t* text) {
    this->template changeForeign<ConvertedUtf16<true>>(text, true);
}

template <int N>
void TransientString<data_adaptor::Utf32String, N, 0, 0>::setImpl(const char* text) {
    this->template changeForeign<WidenedBytes>(text, false);
}

template <int N>
void TransientString<data_adaptor::Utf32String, N, 0, 0>::appendImpl(const char* text) {
    this->template changeForeign<WidenedBytes>(text, true);
}

#define VELA_TRANSIENT_STRING_DEFINE(T, N, A, B) \
    template class TransientStringBase<T, N>; \
    template class TransientString<T, N, A, B>;
VELA_TRANSIENT_STRING_INSTANCES(VELA_TRANSIENT_STRING_DEFINE)
#undef VELA_TRANSIENT_STRING_DEFINE

namespace {

template <class T, int A, int B>
data_adaptor::String* ofStorage(data::DataSpecification* spec, const DataStoreAdaptor* store, bool empty) {
    switch (spec->storage()) {
        case data::StringStorage::Fixed: return new TransientString<T, 1, A, B>(spec, store, empty);
        case data::StringStorage::Variable: return new TransientString<T, 2, A, B>(spec, store, empty);
        case data::StringStorage::Optimized: return new TransientString<T, 4, A, B>(spec, store, empty);
        default: return nullptr;
    }
}

}  // namespace

data_adaptor::String* createTransientString(data::DataSpecification* spec, const DataStoreAdaptor* store,
                                            bool empty) {
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    switch (spec->encoding()) {
        case data::StringEncoding::Byte: return ofStorage<data_adaptor::ByteString, 1, 0>(spec, store, empty);
        case data::StringEncoding::Utf8: return ofStorage<data_adaptor::Utf8String, 1, 0>(spec, store, empty);
        case data::StringEncoding::Utf16: return ofStorage<data_adaptor::Utf16String, 0, 1>(spec, store, empty);
        case data::StringEncoding::Utf32: return ofStorage<data_adaptor::Utf32String, 0, 0>(spec, store, empty);
        default: return nullptr;
    }
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
