// Helpers shared by the Variable and value access tests: specifications
// built on the spot, small adaptors that own raw storage or stand for an
// object whose attributes are slots, an attribute, a store that is not
// transient, and the text of whatever an operation raises.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Collection.h"
#include "vela/data_adaptor/String.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/Class.h"

namespace value_test {

using vela::data::DataSpecification;
using vela::data::Variable;
using SpecPtr = boost::intrusive_ptr<DataSpecification>;
using Access = vela::data::details::ValueAccess;

// A free Variable holding `value` under its type's standard specification.
template <class T>
Variable freeValue(const T& value) {
    Variable v;
    Access::set<T>(v, value);
    return v;
}

// "<number>: <message>" of what `operation` raises, or "no error".
inline std::string raised(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const vela::error::Exception& e) {
        return std::to_string(e.error()->number()) + ": " + e.what();
    }
    return "no error";
}

inline SpecPtr integerSpec(vela::data::IntegerEncoding::type encoding, vela::data::IntegerStorage::type storage) {
    return vela::data::DataSpecificationBuilder<4>().setEncoding(encoding).setStorage(storage).build(
        vela::data::DataSpecificationLevel::Access);
}

inline SpecPtr characterSpec(vela::data::CharacterStorage::type storage) {
    return vela::data::DataSpecificationBuilder<2>()
        .setEncoding(vela::data::CharacterEncoding::Binary)
        .setStorage(storage)
        .build(vela::data::DataSpecificationLevel::Access);
}

inline SpecPtr realSpec(vela::data::RealEncoding::type encoding, vela::data::RealStorage::type storage) {
    return vela::data::DataSpecificationBuilder<8>().setEncoding(encoding).setStorage(storage).build(
        vela::data::DataSpecificationLevel::Access);
}

inline SpecPtr stringSpec(vela::data::StringEncoding::type encoding) {
    return vela::data::DataSpecificationBuilder<16>()
        .setEncoding(encoding)
        .setStorage(vela::data::StringStorage::Variable)
        .build(vela::data::DataSpecificationLevel::Access);
}

template <unsigned N, class Encoding>
SpecPtr encodedSpec(Encoding encoding) {
    return vela::data::DataSpecificationBuilder<N>().setEncoding(encoding).build(
        vela::data::DataSpecificationLevel::Access);
}

// A value of `spec` in storage that an adaptor owns, as collections and
// objects hand them out.
class RawStorageAdaptor : public vela::data_adaptor::Adaptor {
public:
    explicit RawStorageAdaptor(DataSpecification* spec, const vela::data_store::DataStoreAdaptor* store = nullptr)
        : Adaptor(spec, store) {}

    int compare(const Adaptor& other) const override {
        const auto& theirs = static_cast<const RawStorageAdaptor&>(other);
        return (order > theirs.order) - (order < theirs.order);
    }
    void setEqualTo(const Adaptor& other) override {
        ++copiesReceived;
        order = static_cast<const RawStorageAdaptor&>(other).order;
    }

    // What an adaptor that is handed a Variable sees as its raw value.
    static void* rawAddressOf(const Variable& variable, bool forUpdate) { return data(variable, forUpdate); }

    unsigned char bytes[32] = {};
    int order = 0;
    int copiesReceived = 0;

private:
    const char* typeName() const override { return "value_test::RawStorageAdaptor"; }
};

// An object whose attribute values are slots of 16 bytes, opened by index.
class SlotObjectAdaptor : public vela::data_adaptor::Adaptor {
public:
    explicit SlotObjectAdaptor(const vela::data_store::DataStoreAdaptor* store = nullptr)
        : Adaptor(nullptr, store) {}

    int compare(const Adaptor&) const override { return 0; }
    void setEqualTo(const Adaptor&) override {}

    unsigned char slots[4][16] = {};
    int readOpens = 0;
    int updateOpens = 0;

protected:
    void* openObject(const vela::data_adaptor::Attribute* attribute, unsigned int index, bool forUpdate) override {
        if (attribute == nullptr) return nullptr;  // asked for its specification: it has none
        ++(forUpdate ? updateOpens : readOpens);
        return slots[index];
    }

private:
    const char* typeName() const override { return "value_test::SlotObjectAdaptor"; }
};

class NamedAttribute : public vela::data_adaptor::Attribute {
public:
    NamedAttribute(const char* name, DataSpecification* valueSpec) : Attribute(valueSpec), name_(name) {}
    const char* name() const override { return name_.c_str(); }
    unsigned declaringClassId() const override { return 1; }
    unsigned id() const override { return 1; }
    void setEqualTo(const Adaptor&) override {}

private:
    std::string name_;
};

// A collection that only counts how often it is cleared.
class CountingCollection : public vela::data_adaptor::Collection {
public:
    explicit CountingCollection(DataSpecification* spec) : Collection(spec, nullptr) {}
    bool createCollection() override { return true; }
    bool deleteCollection() override { return true; }
    bool exists() const override { return true; }
    bool empty() const override { return clears > 0; }
    unsigned long long size() const override { return 0; }
    void clear() override { ++clears; }
    vela::data_adaptor::Sequence* elements() override { return nullptr; }
    int compare(const Adaptor&) const override { return 0; }
    void setEqualTo(const Adaptor&) override {}

    int clears = 0;

private:
    const char* typeName() const override { return "value_test::CountingCollection"; }
};

// A string of one code unit that records which comparison it was asked.
class OneUnitString : public vela::data_adaptor::String {
public:
    OneUnitString(DataSpecification* spec, char32_t unit) : String(spec, nullptr), unit_(unit) {}
    unsigned long long length() const override { return 1; }
    unsigned long long size() const override { return 1; }
    unsigned long long capacity() const override { return 1; }
    void reserve(unsigned long long) override {}
    unsigned long long fixedCapacity() const override { return 0; }
    bool empty() const override { return false; }
    bool isNull() const override { return false; }
    vela::data_adaptor::Sequence* characters() override { return nullptr; }
    int compare(const Adaptor&) const override { return 0; }
    int compare(char32_t c) const override { return record("char32_t", c); }
    int compare(char16_t c) const override { return record("char16_t", c); }
    int compare(char c) const override { return record("char", static_cast<unsigned char>(c)); }
    void setEqualTo(const Adaptor&) override {}

    mutable std::string lastAsked;

protected:
    void clearImpl() override {}

private:
    int record(const char* kind, char32_t c) const {
        lastAsked = kind;
        return (unit_ > c) - (unit_ < c);
    }
    const char* typeName() const override { return "value_test::OneUnitString"; }
    char32_t unit_;
};

// A store whose objects are not transient; it makes nothing itself.
class PersistentTestStore : public vela::data_store::DataStoreAdaptor {
public:
    const char* name() const override { return "value_test::Persistent"; }
    vela::data_adaptor::Object* createObject(vela::data::Class, const placement::Conditions*) const override {
        return nullptr;
    }
    vela::data_adaptor::Reference* createReference(vela::data::Object, bool) const override { return nullptr; }
    vela::data_adaptor::Object* objectFor(const vela::data_adaptor::Reference*, bool) const override {
        return nullptr;
    }
    bool isNull(const vela::data_adaptor::Reference*) const override { return true; }
    bool isValid(const vela::data_adaptor::Reference*) const override { return false; }
};

// The raw bytes of a Variable's value as a little-endian number of `width`
// bytes, sign-extended.
inline long long storedSigned(const unsigned char* bytes, unsigned width) {
    long long value = 0;
    std::memcpy(&value, bytes, width);
    if (width < 8 && (bytes[width - 1] & 0x80)) value -= 1LL << (8 * width);
    return value;
}

}  // namespace value_test
