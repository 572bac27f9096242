// The strings of the transient store: one class template for the four
// kinds and the three storages.
//
// TransientStringBase<T, N> keeps the text of kind T (ByteString,
// Utf8String, Utf16String, Utf32String) in one zero-terminated buffer of
// the kind's code units, and keeps its count of units, so that size() and
// every append need not walk the contents (length() counts characters and
// does). The library's conversions write a new string's text straight into
// the room that reserve() made: reserve() therefore forgets the count, and
// the next size() counts the units once. An attribute's empty string shares
// one static terminator instead of a buffer of its own, and a short text
// (up to 15 bytes of units and the terminator's) lies in 16 bytes inside the
// string rather than in a block of its own; neither changes the capacity the
// string reports. N is the storage of the string's specification:
//  - 1, Fixed: the buffer is allocated once, with the fixed storage size of
//    the specification's StringFacet (terminator included), and the string
//    is never null; contents that would not fit report
//    DataError::FixedStringOverflow with the fixed storage size - 1 and leave
//    the string as it was.
//  - 2, Variable, and 4, Optimized (the same): the string starts null (no
//    buffer); a set or append allocates exactly what the text needs plus the
//    terminator, with no spare room; set(nullptr) frees the buffer and makes
//    the string null again. The capacity is kept in 16 bits: a larger one is
//    kept modulo 65536, never above the real room, so such a string merely
//    reallocates at a later growth test.
// TransientString<T, N, A, B> adds the set and append of the foreign code
// units (A: the kind's unit is char; B: it is 16 bits wide), with the
// conversions and errors of the kind.
//
// A version number counts the changes, so that character sequences notice
// them through openForSequencing(): every set (a null text included), every
// append of a non-null text, every clear and every reserve that replaces the
// buffer. A sequence under way therefore never reads a buffer that was
// freed, nor characters of contents that were cleared.
//
// Every failing change (a text that does not convert, char text that is not
// UTF-8 into a UTF-8 string, a wchar_t unit above 255 into a byte string,
// contents beyond a fixed capacity, memory that cannot be had) leaves the
// string exactly as it was. A transient string
// belongs to the thread that uses it.
#pragma once

#include <cstdint>

#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/StringSequence.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_store {

class DataStoreAdaptor;

namespace transient {

template <class T, int N>
class VELA_API TransientStringBase : public T {
public:
    using Unit = typename data_adaptor::StringUnit<T>::type;

    // A new string of `spec` (a String specification, which whoever made the
    // string keeps alive) belonging to `store`. A Fixed string allocates its
    // buffer at once and starts empty; the others start null, or with
    // `startEmpty` as reserve(0) leaves a null one (empty, capacity 0).
    TransientStringBase(data::DataSpecification* spec, const DataStoreAdaptor* store, bool startEmpty = false);
    ~TransientStringBase() override;

    TransientStringBase(const TransientStringBase&) = delete;
    TransientStringBase& operator=(const TransientStringBase&) = delete;

    // Characters (UTF-8: invalid text reports DataError::InvalidUtf8String;
    // UTF-16: an unpaired high surrogate DataError::InvalidUtf16String).
    unsigned long long length() const override;
    unsigned long long size() const override;
    unsigned long long capacity() const override;
    // Variable: a new buffer of count + 1 units when the capacity is below
    // `count` (or 0), contents kept; counts above 2147483647 report the
    // range error. Fixed: `count` at or above the fixed storage size reports
    // DataError::FixedStringOverflow.
    void reserve(unsigned long long count) override;
    unsigned long long fixedCapacity() const override;
    bool empty() const override;
    bool isNull() const override;

    // Compares the version with `version`, stores it there and answers
    // whether they differed.
    bool openForSequencing(int& version) override;

    const Unit* getImpl() const override;

    // For the library's conversions, which write a new string's text into
    // room reserved for the worst case: cuts the buffer (of Variable
    // storage) to `units` code units and the terminator, giving the rest
    // back. The string must hold at least `units` units.
    void shrinkTo(std::size_t units);

protected:
    void clearImpl() override;
    void setImpl(const Unit* text) override;
    void appendImpl(const Unit* text) override;

    // The room to write a text of `units` code units into, replacing the
    // contents (`appending` false) or behind them: Fixed storage checks the
    // room, Variable storage grows the buffer (contents kept when
    // appending). Changes nothing that is visible yet but the buffer; the
    // caller writes the units and the terminator, then calls changed().
    Unit* roomFor(std::size_t units, bool appending);
    // Makes the string null (Variable) or empty (Fixed).
    void setNull();
    // A set (`appending` false) or an append of text in foreign code units,
    // for TransientString: a null text makes a set null and an append
    // nothing; otherwise Conversion(text) checks the text and counts the
    // units it takes, and its write() fills the room for them.
    template <class Conversion, class Foreign>
    void changeForeign(const Foreign* text, bool appending);
    void changed() { ++version_; }

    bool isFixed() const { return N == 1; }

    // The shared terminator of empty strings without a buffer, which is
    // never written or freed.
    static Unit* sharedEmpty();
    // Frees the buffer unless it is the shared terminator or the inline one.
    void freeContents();
    // A buffer for `units` code units and the terminator: the inline one
    // when they fit, else a new block (with allocateUnits' errors). It may
    // be the buffer the contents lie in now.
    Unit* acquire(std::size_t units);

    static constexpr std::size_t InlineUnits = 16 / sizeof(Unit);

    // A count that is not known: the units are counted at the next size().
    static constexpr std::uint32_t UnknownSize = 0xFFFFFFFFu;

    Unit* contents_;
    std::uint16_t capacity_;
    std::uint32_t version_;
    mutable std::uint32_t size_;
    Unit inline_[InlineUnits];
};

template <class T, int N, int A, int B>
class VELA_API TransientString;

// Byte strings: wchar_t units one byte each.
template <int N>
class VELA_API TransientString<data_adaptor::ByteString, N, 1, 0>
    : public TransientStringBase<data_adaptor::ByteString, N> {
public:
    using TransientStringBase<data_adaptor::ByteString, N>::TransientStringBase;
    ~TransientString() override;

protected:
    using TransientStringBase<data_adaptor::ByteString, N>::setImpl;
    using TransientStringBase<data_adaptor::ByteString, N>::appendImpl;
    void setImpl(const wchar_t* text) override;
    void appendImpl(const wchar_t* text) override;
};

// UTF-8 strings: wchar_t text is UTF-16.
template <int N>
class VELA_API TransientString<data_adaptor::Utf8String, N, 1, 0>
    : public TransientStringBase<data_adaptor::Utf8String, N> {
public:
    using TransientStringBase<data_adaptor::Utf8String, N>::TransientStringBase;
    ~TransientString() override;

protected:
    using TransientStringBase<data_adaptor::Utf8String, N>::setImpl;
    using TransientStringBase<data_adaptor::Utf8String, N>::appendImpl;
    void setImpl(const wchar_t* text) override;
    void appendImpl(const wchar_t* text) override;
};

// UTF-16 strings: char bytes widened with their sign.
template <int N>
class VELA_API TransientString<data_adaptor::Utf16String, N, 0, 1>
    : public TransientStringBase<data_adaptor::Utf16String, N> {
public:
    using TransientStringBase<data_adaptor::Utf16String, N>::TransientStringBase;
    ~TransientString() override;

protected:
    using TransientStringBase<data_adaptor::Utf16String, N>::setImpl;
    using TransientStringBase<data_adaptor::Utf16String, N>::appendImpl;
    void setImpl(const char* text) override;
    void appendImpl(const char* text) override;
};

// UTF-32 strings: wchar_t text is UTF-16, char bytes widened with their sign.
template <int N>
class VELA_API TransientString<data_adaptor::Utf32String, N, 0, 0>
    : public TransientStringBase<data_adaptor::Utf32String, N> {
public:
    using TransientStringBase<data_adaptor::Utf32String, N>::TransientStringBase;
    ~TransientString() override;

protected:
    using TransientStringBase<data_adaptor::Utf32String, N>::setImpl;
    using TransientStringBase<data_adaptor::Utf32String, N>::appendImpl;
    void setImpl(const wchar_t* text) override;
    void setImpl(const char* text) override;
    void appendImpl(const wchar_t* text) override;
    void appendImpl(const char* text) override;
};

// The transient string of `spec`'s encoding and storage, belonging to
// `store`, without a reference for the caller; null for an encoding or
// storage outside the four kinds and three storages. It starts null, or
// with `empty` as reserve(0) leaves a null string.
VELA_API data_adaptor::String* createTransientString(data::DataSpecification* spec, const DataStoreAdaptor* store,
                                                     bool empty = false);

#define VELA_TRANSIENT_STRING_INSTANCES(X)  \
    X(data_adaptor::ByteString, 1, 1, 0)   \
    X(data_adaptor::ByteString, 2, 1, 0)   \
    X(data_adaptor::ByteString, 4, 1, 0)   \
    X(data_adaptor::Utf8String, 1, 1, 0)   \
    X(data_adaptor::Utf8String, 2, 1, 0)   \
    X(data_adaptor::Utf8String, 4, 1, 0)   \
    X(data_adaptor::Utf16String, 1, 0, 1)  \
    X(data_adaptor::Utf16String, 2, 0, 1)  \
    X(data_adaptor::Utf16String, 4, 0, 1)  \
    X(data_adaptor::Utf32String, 1, 0, 0)  \
    X(data_adaptor::Utf32String, 2, 0, 0)  \
    X(data_adaptor::Utf32String, 4, 0, 0)

#define VELA_TRANSIENT_STRING_EXTERN(T, N, A, B) \
    extern template class TransientStringBase<T, N>; \
    extern template class TransientString<T, N, A, B>;
VELA_TRANSIENT_STRING_INSTANCES(VELA_TRANSIENT_STRING_EXTERN)
#undef VELA_TRANSIENT_STRING_EXTERN

}  // namespace transient
}  // namespace data_store
}  // namespace vela
