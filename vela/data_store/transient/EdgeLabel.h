// The label of a transient edge: a small UTF-8 text of its own.
//
// A transient edge names its link with a UTF-8 string, which starts empty
// and takes the name of the edge's attribute whenever the attribute is set.
// The label is a data_adaptor::Utf8String so that whoever reads an edge
// reads its label as any other UTF-8 string; it keeps its text in memory,
// is never null, and belongs to the transient store. Internal to the
// library.
#pragma once

#include <string>

#include "vela/data_adaptor/Utf8String.h"

namespace vela {
namespace data_store {
namespace transient {

class EdgeLabel : public data_adaptor::Utf8String {
public:
    // An empty label of the standard UTF-8 string specification.
    explicit EdgeLabel(const data_store::DataStoreAdaptor* store);
    ~EdgeLabel() override;

    // Replaces the text; null empties it.
    void setText(const char* text);

    const char* getImpl() const override;

    // Against another UTF-8 string: byte by byte as unsigned, a null string
    // ordering first. Any other value reports DataError::IncompatibleValue.
    int compare(const data_adaptor::Adaptor& other) const override;
    using data_adaptor::Utf8String::compare;

    // Takes another UTF-8 string's text; any other value reports
    // DataError::IncompatibleValue.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    // Code points, bytes, and room for bytes.
    unsigned long long length() const override;
    unsigned long long size() const override;
    unsigned long long capacity() const override;
    void reserve(unsigned long long count) override;
    unsigned long long fixedCapacity() const override;
    bool empty() const override;
    bool isNull() const override;

    // Walking a label character by character comes with the transient
    // strings; until then it reports DataError::InvalidArgument.
    data_adaptor::Sequence* characters() override;

    // The first code point against `character`, then the length: 0 for a
    // label that is exactly that character.
    int compare(char32_t character) const override;
    int compare(char16_t character) const override;
    int compare(char character) const override;

protected:
    void clearImpl() override;
    void setImpl(const wchar_t* text) override;
    void setImpl(const char* text) override;
    void appendImpl(const wchar_t* text) override;
    void appendImpl(const char* text) override;

private:
    std::string text_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
