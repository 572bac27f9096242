// The builders of data specifications: the only way applications make one.
//
// DataSpecificationBuilder<N>, N being the decimal value of a logical type
// (DataSpecificationBuilder<4> for Integer, <16384> for List), fixes the
// logical type and offers the setters that make sense for it; every setter
// returns the builder, so calls chain:
//
//     auto spec = DataSpecificationBuilder<4>()
//                     .setEncoding(IntegerEncoding::Signed)
//                     .setStorage(IntegerStorage::Bits32)
//                     .build(DataSpecificationLevel::Access, false);   // "Int32"
//
// build() checks the settings against the level asked for, makes the facet
// and returns a new specification each time; a failing check reports its
// DataError and the builder keeps its settings. A builder is a plain value
// for one thread; it is neither counted nor shared.
#pragma once

#include <string>
#include <utility>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

class VELA_API DataSpecificationBuilderBase {
public:
    DataSpecificationBuilderBase(const DataSpecificationBuilderBase&) = default;
    DataSpecificationBuilderBase& operator=(const DataSpecificationBuilderBase&) = default;
    ~DataSpecificationBuilderBase();

    // A new specification of the settings at `level`. `immortal` is for the
    // library's standard specifications; every other caller passes false.
    // The checks, in this order, each ending the build with its error:
    //  - Access level for a category: DataError::InvalidLogicalTypeForAccess;
    //  - String at Access level with Fixed or Optimized storage and no fixed
    //    length: DataError::InvalidFixedStringLength;
    //  - List, Set, Map at Access level: DataError::MissingElementSpecification,
    //    then DataError::ElementSpecNotAccessLevel; a Map then
    //    DataError::MissingKeySpecification, DataError::KeySpecNotAccessLevel;
    //    a List of Variable storage with a fixed storage size:
    //    DataError::InvalidArgument ("Cannot set a fixed storage size for a
    //    variable list", "storage");
    //  - Sequence (and Sequenceable) at Access level without element:
    //    DataError::MissingElementSpecification;
    //  - Object or Reference at Access level without class, class name or
    //    class number: DataError::MissingClass;
    //  - at Access level: DataError::MissingEncoding, DataError::MissingStorage;
    //  - a collection naming a registered collection kind whose
    //    specification it does not fit: DataError::IncompatibleCollection.
    // Classes given by name or number are looked up lazily: the facet holds a
    // handle that finds its class on first use. A Reference built without
    // identifier specification takes the standard unsigned 64-bit one, and the
    // builder keeps it as its setting.
    boost::intrusive_ptr<DataSpecification> build(DataSpecificationLevel::type level, bool immortal = false);

    // The settings, as build() will read them.
    LogicalType::type logicalType() const { return logicalType_; }
    unsigned short encoding() const { return encoding_; }
    unsigned short storage() const { return storage_; }
    const Class& associatedClass() const { return class_; }
    const std::string& className() const { return className_; }
    unsigned classNumber() const { return classNumber_; }
    const std::string& inverseAttributeName() const { return inverseAttributeName_; }
    const std::string& collectionName() const { return collectionName_; }
    DataSpecification* keySpecification() const { return keySpecification_.get(); }
    DataSpecification* elementSpecification() const { return elementSpecification_.get(); }
    DataSpecification* identifierSpecification() const { return identifierSpecification_.get(); }
    unsigned short fixedStorageSize() const { return fixedStorageSize_; }

protected:
    explicit DataSpecificationBuilderBase(LogicalType::type logicalType);

    void storeEncoding(unsigned short encoding) { encoding_ = encoding; }
    void storeStorage(unsigned short storage) { storage_ = storage; }
    void storeClass(const Class& theClass) { class_ = theClass; }
    // Null leaves the setting unchanged.
    void storeClassName(const char* name);
    void storeClassNumber(unsigned number) { classNumber_ = number; }
    // Null leaves the setting unchanged.
    void storeInverseAttributeName(const char* name);
    // Null leaves the setting unchanged.
    void storeCollectionName(const char* name);
    void storeKeySpecification(boost::intrusive_ptr<DataSpecification> spec) { keySpecification_ = std::move(spec); }
    void storeElementSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        elementSpecification_ = std::move(spec);
    }
    void storeIdentifierSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        identifierSpecification_ = std::move(spec);
    }
    // The fixed storage size becomes `length` + 1 (room for the terminator).
    // A length of 0 reports DataError::InvalidFixedStringLength with 0.
    void storeFixedLength(unsigned short length);
    void storeFixedStorageSize(unsigned short size) { fixedStorageSize_ = size; }

private:
    // The class the facet of an Object or Reference holds (step of build()).
    Class findClass(DataSpecificationLevel::type level) const;

    LogicalType::type logicalType_;
    unsigned short encoding_;
    unsigned short storage_;
    Class class_;
    std::string className_;
    std::string inverseAttributeName_;
    boost::intrusive_ptr<DataSpecification> keySpecification_;
    boost::intrusive_ptr<DataSpecification> elementSpecification_;
    boost::intrusive_ptr<DataSpecification> identifierSpecification_;
    std::string collectionName_;
    unsigned classNumber_;
    unsigned short fixedStorageSize_;
};

// The builder of a logical type without settings of its own (Edge, Walk,
// the schema types and the categories).
template <unsigned int N>
class DataSpecificationBuilder : public DataSpecificationBuilderBase {
    static_assert(details::isNamedLogicalType(N), "N must be the decimal value of a named logical type");

public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(toLogicalType(N)) {}
};

template <>
class DataSpecificationBuilder<1> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Boolean) {}
    DataSpecificationBuilder& setEncoding(BooleanEncoding::type encoding) { storeEncoding(encoding); return *this; }
    DataSpecificationBuilder& setStorage(BooleanStorage::type storage) { storeStorage(storage); return *this; }
};

template <>
class DataSpecificationBuilder<2> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Character) {}
    DataSpecificationBuilder& setEncoding(CharacterEncoding::type encoding) { storeEncoding(encoding); return *this; }
    DataSpecificationBuilder& setStorage(CharacterStorage::type storage) { storeStorage(storage); return *this; }
};

template <>
class DataSpecificationBuilder<4> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Integer) {}
    DataSpecificationBuilder& setEncoding(IntegerEncoding::type encoding) { storeEncoding(encoding); return *this; }
    DataSpecificationBuilder& setStorage(IntegerStorage::type storage) { storeStorage(storage); return *this; }
};

template <>
class DataSpecificationBuilder<8> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Real) {}
    DataSpecificationBuilder& setEncoding(RealEncoding::type encoding) { storeEncoding(encoding); return *this; }
    DataSpecificationBuilder& setStorage(RealStorage::type storage) { storeStorage(storage); return *this; }
};

template <>
class DataSpecificationBuilder<16> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::String) {}
    DataSpecificationBuilder& setEncoding(StringEncoding::type encoding) { storeEncoding(encoding); return *this; }
    DataSpecificationBuilder& setStorage(StringStorage::type storage) { storeStorage(storage); return *this; }
    // Reports DataError::InvalidFixedStringLength for a length of 0.
    DataSpecificationBuilder& setFixedLength(unsigned short length) { storeFixedLength(length); return *this; }
};

template <>
class DataSpecificationBuilder<64> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Date) {}
    DataSpecificationBuilder& setEncoding(DateEncoding::type encoding) { storeEncoding(encoding); return *this; }
};

template <>
class DataSpecificationBuilder<128> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Time) {}
    DataSpecificationBuilder& setEncoding(TimeEncoding::type encoding) { storeEncoding(encoding); return *this; }
};

template <>
class DataSpecificationBuilder<256> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::DateTime) {}
    DataSpecificationBuilder& setEncoding(DateTimeEncoding::type encoding) { storeEncoding(encoding); return *this; }
};

template <>
class DataSpecificationBuilder<512> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::DateTimeOffset) {}
    DataSpecificationBuilder& setEncoding(DateTimeOffsetEncoding::type encoding) {
        storeEncoding(encoding);
        return *this;
    }
};

template <>
class DataSpecificationBuilder<1024> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Interval) {}
    DataSpecificationBuilder& setEncoding(IntervalEncoding::type encoding) { storeEncoding(encoding); return *this; }
};

template <>
class DataSpecificationBuilder<2048> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Guid) {}
    DataSpecificationBuilder& setEncoding(GuidEncoding::type encoding) { storeEncoding(encoding); return *this; }
    DataSpecificationBuilder& setStorage(GuidStorage::type storage) { storeStorage(storage); return *this; }
};

template <>
class DataSpecificationBuilder<4096> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Reference) {}
    DataSpecificationBuilder& setIdentifierSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeIdentifierSpecification(std::move(spec));
        return *this;
    }
    // By name (null leaves the setting unchanged) or by class number.
    DataSpecificationBuilder& setReferencedClass(const char* className) { storeClassName(className); return *this; }
    DataSpecificationBuilder& setReferencedClass(unsigned int classNumber) {
        storeClassNumber(classNumber);
        return *this;
    }
    // Null leaves the setting unchanged.
    DataSpecificationBuilder& setInverseAttribute(const char* name) { storeInverseAttributeName(name); return *this; }
};

template <>
class DataSpecificationBuilder<8192> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Object) {}
    // By name (null leaves the setting unchanged), by class number, or the
    // class itself (which is used before a name or number).
    DataSpecificationBuilder& setClass(const char* className) { storeClassName(className); return *this; }
    DataSpecificationBuilder& setClass(unsigned int classNumber) { storeClassNumber(classNumber); return *this; }
    DataSpecificationBuilder& setClass(const Class& theClass) { storeClass(theClass); return *this; }
};

template <>
class DataSpecificationBuilder<12288> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::ObjectOrReference) {}
    DataSpecificationBuilder& setClass(const char* className) { storeClassName(className); return *this; }
};

template <>
class DataSpecificationBuilder<16384> : public DataSpecificationBuilderBase {
public:
    // Lists are of Variable storage unless told otherwise.
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::List) { storeStorage(ListStorage::Variable); }
    DataSpecificationBuilder& setStorage(ListStorage::type storage) { storeStorage(storage); return *this; }
    DataSpecificationBuilder& setCollectionName(const char* name) { storeCollectionName(name); return *this; }
    DataSpecificationBuilder& setFixedStorageSize(unsigned short size) { storeFixedStorageSize(size); return *this; }
    DataSpecificationBuilder& setElementSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeElementSpecification(std::move(spec));
        return *this;
    }
};

template <>
class DataSpecificationBuilder<32768> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Set) {}
    DataSpecificationBuilder& setCollectionName(const char* name) { storeCollectionName(name); return *this; }
    DataSpecificationBuilder& setElementSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeElementSpecification(std::move(spec));
        return *this;
    }
};

template <>
class DataSpecificationBuilder<65536> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Map) {}
    DataSpecificationBuilder& setCollectionName(const char* name) { storeCollectionName(name); return *this; }
    // The value specification.
    DataSpecificationBuilder& setElementSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeElementSpecification(std::move(spec));
        return *this;
    }
    DataSpecificationBuilder& setKeySpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeKeySpecification(std::move(spec));
        return *this;
    }
};

template <>
class DataSpecificationBuilder<131072> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Sequence) {}
    DataSpecificationBuilder& setElementSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeElementSpecification(std::move(spec));
        return *this;
    }
};

template <>
class DataSpecificationBuilder<245760> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Sequenceable) {}
    DataSpecificationBuilder& setElementSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeElementSpecification(std::move(spec));
        return *this;
    }
};

template <>
class DataSpecificationBuilder<114688> : public DataSpecificationBuilderBase {
public:
    DataSpecificationBuilder() : DataSpecificationBuilderBase(LogicalType::Collection) {}
    DataSpecificationBuilder& setElementSpecification(boost::intrusive_ptr<DataSpecification> spec) {
        storeElementSpecification(std::move(spec));
        return *this;
    }
};

}  // namespace data
}  // namespace vela
