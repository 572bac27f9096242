#include "vela/data_adaptor/StringSequence.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/SequenceSpecification.h"

namespace vela {
namespace data_adaptor {

namespace {

// The length of the character at `text` (which is not the terminator), or
// 0 when it does not decode; `character` receives it.
inline int decodeAt(const char* text, char32_t& character) {
    const int length = data::codec::utf8Decode(text, character);
    return length > 0 ? length : 0;
}

inline int decodeAt(const char16_t* text, char32_t& character) {
    const int length = data::codec::utf16Decode(text, character);
    return length == 99 ? 0 : length;
}

inline int decodeAt(const char32_t* text, char32_t& character) {
    character = *text;
    return 1;
}

template <class T>
boost::intrusive_ptr<data::DataSpecification> elementSpecificationOf() {
    if constexpr (std::is_same<T, ByteString>::value) {
        return data::SpecificationForBase<char>::get();
    } else {
        return data::DataSpecificationBuilder<2>()
            .setEncoding(data::CharacterEncoding::Binary)
            .setStorage(data::CharacterStorage::Bits32)
            .build(data::DataSpecificationLevel::Access);
    }
}

}  // namespace

template <class T, bool fixedWidth>
void StringSequenceImpl<T, fixedWidth>::reset() {
    token_ = -1;
    position_ = 0;
    ordinal_ = 0;
    size_ = 0;
    contents_ = nullptr;
    current_ = 0;
    onCharacter_ = false;
}

template <class T, bool fixedWidth>
void StringSequenceImpl<T, fixedWidth>::refresh(T& string) {
    if (!string.openForSequencing(token_)) return;
    contents_ = string.getImpl();
    size_ = contents_ != nullptr ? string.size() : 0;
    if constexpr (!fixedWidth) {
        if (ordinal_ == 0) return;
        // Find the same character ordinal in the new contents; contents with
        // fewer characters (or text that stops decoding) leave the walk at
        // their end.
        unsigned long long position = 0;
        for (unsigned long long counted = 0; counted < ordinal_; ++counted) {
            if (position >= size_) break;
            char32_t character;
            const int length = decodeAt(contents_ + position, character);
            if (length == 0) {
                position = size_;
                break;
            }
            position += static_cast<unsigned long long>(length);
        }
        position_ = position;
    }
}

template <class T, bool fixedWidth>
bool StringSequenceImpl<T, fixedWidth>::next(T& string) {
    refresh(string);
    onCharacter_ = false;
    if (size_ == 0 || position_ >= size_) return false;
    if constexpr (fixedWidth) {
        if constexpr (std::is_same<Unit, char>::value)
            current_ = static_cast<unsigned char>(contents_[position_]);
        else
            current_ = contents_[position_];
        ++position_;
    } else {
        const int length = decodeAt(contents_ + position_, current_);
        if (length == 0) {
            // Text that does not decode ends the walk where it starts.
            position_ = size_;
            return false;
        }
        position_ += static_cast<unsigned long long>(length);
    }
    ++ordinal_;
    onCharacter_ = true;
    return true;
}

template <class T>
StringSequence<T>::StringSequence(T* string)
    : Sequence(nullptr, nullptr),
      elementSpec_(elementSpecificationOf<T>()),
      sequenceSpec_(details::sequenceSpecificationOf(elementSpec_.get())),
      string_(string) {
    if (string == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "string");
    setSpecification(sequenceSpec_.get());
}

template <class T>
StringSequence<T>::~StringSequence() = default;

template <class T>
void StringSequence<T>::current(data::Variable& out) const {
    impl_.refresh(*string_);
    if (!impl_.onCharacter()) {
        out.clear();
        return;
    }
    // The Variable holds the sequence, whose copy of the character it
    // addresses (and the sequence holds the string), so the character stays
    // readable for as long as the Variable lives.
    auto* self = const_cast<StringSequence*>(this);
    data::details::ValueAccess::setVariable(out, self->impl_.currentAddress(), elementSpec_.get(), self);
}

template <class T>
bool StringSequence<T>::next() {
    return impl_.next(*string_);
}

template <class T>
void StringSequence<T>::reset() {
    impl_.reset();
}

template class StringSequenceImpl<ByteString, true>;
template class StringSequenceImpl<Utf8String, false>;
template class StringSequenceImpl<Utf16String, false>;
template class StringSequenceImpl<Utf32String, true>;
template class StringSequence<ByteString>;
template class StringSequence<Utf8String>;
template class StringSequence<Utf16String>;
template class StringSequence<Utf32String>;

}  // namespace data_adaptor
}  // namespace vela
