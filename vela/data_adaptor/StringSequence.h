// The sequence over the characters of a string.
//
// characters() of every string kind answers a StringSequence: a Sequence
// whose elements are Character values (the standard char specification for
// byte strings, a 32-bit Character for the other kinds), each a copy of the
// character held by the sequence, so writing to it changes nothing in the
// string. Byte strings and UTF-32 strings yield one character per code unit;
// UTF-8 and UTF-16 strings yield decoded code points.
//
// Changes to the string while a walk is under way are noticed through the
// string's openForSequencing(): the sequence then reads the new contents and,
// for the variable-width kinds, finds its place again by counting as many
// characters as it has delivered from the start, so the walk resumes at the
// same character ordinal. A walk over contents that now hold fewer
// characters, or text that does not decode (invalid UTF-8, an unpaired high
// surrogate), ends there: next() answers false and never reads past the
// terminator.
//
// The sequence keeps its string alive, and a Variable bound to its current
// character keeps the sequence alive.
#pragma once

#include <type_traits>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"

namespace vela {
namespace data_adaptor {

template <class T>
struct StringUnit;
template <> struct StringUnit<ByteString> { using type = char; };
template <> struct StringUnit<Utf8String> { using type = char; };
template <> struct StringUnit<Utf16String> { using type = char16_t; };
template <> struct StringUnit<Utf32String> { using type = char32_t; };

// The walk itself: where it stands in which contents. `fixedWidth` kinds
// (bytes, UTF-32) have one code unit per character.
template <class T, bool fixedWidth>
class StringSequenceImpl {
public:
    using Unit = typename StringUnit<T>::type;

    StringSequenceImpl() { reset(); }

    // Reads the string again when it changed since it was last read.
    void refresh(T& string);
    bool next(T& string);
    void reset();

    // Whether the walk stands on a character that current() can bind.
    bool onCharacter() const { return onCharacter_; }
    char32_t* currentAddress() { return &current_; }

private:
    int token_;
    unsigned long long position_;
    unsigned long long ordinal_;
    unsigned long long size_;
    const Unit* contents_;
    char32_t current_;
    bool onCharacter_;
};

template <class T>
class VELA_API StringSequence : public Sequence {
public:
    explicit StringSequence(T* string);
    ~StringSequence() override;

    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    static constexpr bool kFixedWidth = std::is_same<T, ByteString>::value || std::is_same<T, Utf32String>::value;

    boost::intrusive_ptr<data::DataSpecification> elementSpec_;
    boost::intrusive_ptr<data::DataSpecification> sequenceSpec_;
    boost::intrusive_ptr<T> string_;
    mutable StringSequenceImpl<T, kFixedWidth> impl_;
};

extern template class StringSequence<ByteString>;
extern template class StringSequence<Utf8String>;
extern template class StringSequence<Utf16String>;
extern template class StringSequence<Utf32String>;

}  // namespace data_adaptor
}  // namespace vela
