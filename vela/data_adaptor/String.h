// The adaptor interface shared by the four kinds of strings.
//
// A string value is an adaptor of one of four kinds, one per encoding:
// ByteString (bytes), Utf8String, Utf16String and Utf32String. A string is
// null (no contents at all) or holds a zero-terminated run of code units,
// possibly none; empty() is true for both. Each data store implements the
// kinds for its strings; clients reach them through the string handles of
// vela::data, which raise the change events around every change made in a
// store that is not transient. The contents operations (clearImpl and the
// kinds' setImpl and appendImpl) change the string without events, so only
// those handles call them.
#pragma once

#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data {
class String;
}

namespace data_adaptor {

class Sequence;

class VELA_API String : public Adaptor {
public:
    ~String() override;

    using Adaptor::compare;

    // Characters: code points for UTF-8 and UTF-16, code units otherwise.
    virtual unsigned long long length() const = 0;

    // Code units.
    virtual unsigned long long size() const = 0;

    // Code units that fit without reallocation; for a string of fixed
    // storage the most it can ever hold.
    virtual unsigned long long capacity() const = 0;

    // Makes room for `count` code units; a string of fixed storage refuses
    // more than it can hold.
    virtual void reserve(unsigned long long count) = 0;

    // The capacity of a string of fixed storage; 0 for the other storages.
    virtual unsigned long long fixedCapacity() const = 0;

    // Null or without code units.
    virtual bool empty() const = 0;

    // Without contents at all.
    virtual bool isNull() const = 0;

    // A new sequence over the characters.
    virtual Sequence* characters() = 0;

    // Compares the string with a single character: -1 for a null string,
    // otherwise a difference whose sign orders the two.
    virtual int compare(char32_t character) const = 0;
    virtual int compare(char16_t character) const = 0;
    virtual int compare(char character) const = 0;

    // Makes the contents empty (clearImpl), raising the attribute change
    // events around it when the string belongs to a store that is not
    // transient.
    void clear();

protected:
    friend class data::String;

    String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    // Makes the contents empty.
    virtual void clearImpl() = 0;

    // Whether changing this string raises the change events: it belongs to
    // a store, and that store is not transient.
    bool raisesChangeEvents() const;
};

}  // namespace data_adaptor
}  // namespace vela
