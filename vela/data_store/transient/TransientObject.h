// An object held in memory by the transient store.
//
// A transient object keeps one value per attribute of its class, made with
// the object in one block laid out by the class's shared ObjectLayout, plus
// the named properties added to it afterwards. Attribute and property values are
// handed out as Variables bound straight to the object's storage: writing
// them writes the object, and raises no change events (the store is
// transient). The object keeps the specification it was made with and its
// class alive for as long as it lives.
//
// A Variable bound to an attribute holds the object, whose attribute storage
// never moves. A Variable bound to a property holds that property's value
// instead: when the property is replaced or deleted, the Variable keeps the
// value it had, detached from the object.
//
// Deleting the object marks it deleted; from then on every value operation
// reports DataError::DeletedObject, while its class, class number and
// identifier still answer. The object itself goes when its last reference
// goes.
//
// Its identifier is its own address as an unsigned 64-bit number; the
// transient store resolves such a number only while the object lives.
//
// Nothing of an object's contents is locked: its values and properties
// belong to one thread at a time. Only its reference count and its entry in
// the table of live objects (LiveTransientObjects.h) are safe to use from
// several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/transient/AttributeValue.h"
#include "vela/data_store/transient/ObjectLayout.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data_store {
namespace transient {

class VELA_API TransientObject : public data_adaptor::Object {
public:
    // A new object of `spec`, an Object specification whose facet names the
    // class; `store` is the store that disposes of it. A specification that
    // names no class (or is not exactly of logical type Object) reports
    // DataError::NullAdaptor with "Class", an empty attribute of the class
    // DataError::NullAdaptor with "Attribute"; a class that embeds objects of
    // itself, directly or through other embedded classes, reports
    // DataError::InvalidArgument. The errors of making the initial values
    // pass on. The object and its attribute values are one allocation.
    static TransientObject* create(data::DataSpecification* spec, const data_store::DataStoreAdaptor* store);
    ~TransientObject() override;

    // Frees the allocation create() made.
    static void operator delete(void* memory);

    TransientObject(const TransientObject&) = delete;
    TransientObject& operator=(const TransientObject&) = delete;

    // Compares `version` with the class's shape number, stores the shape
    // number and answers whether they differed.
    bool openForSequencing(int& version) override;

    // The class; the flag is not used.
    data_adaptor::Class* getClass(bool flag) const override;
    unsigned int classNumber() const override;

    // The object's address, written into `out` as an unsigned 64-bit number.
    void identifier(data::Variable& out) const override;

    // Binds `out` to the value of the attribute of that name (of
    // `attribute`'s name); a name the class does not have makes `out` a null
    // Variable. A null name or attribute reports DataError::InvalidArgument;
    // a deleted object DataError::DeletedObject.
    void attributeValue(const data_adaptor::Attribute* attribute, data::Variable& out) override;
    void attributeValue(const char* name, data::Variable& out) override;

    // As attributeValue(), but a value in the object's block (a Basic value,
    // or the adaptor of any other) is bound without references: the
    // handle's caller holds the object, and the object its values.
    bool bindAttributeValue(const data_adaptor::Attribute* attribute, const char* name,
                            data::Variable& out) override;

    // Adds the property `name` holding a copy of `value`, replacing an
    // earlier one of that name, and makes the property known to the class's
    // provider. Reports DataError::DeletedObject for a deleted object,
    // DataError::InvalidArgument for a null name,
    // DataError::NullDataSpecification for a value without specification,
    // DataError::PropertyNameDuplicatesAttributeName when the class has an
    // attribute of that name; the class's veto and the copy's errors pass on.
    void addPropertyValue(const char* name, const data::Variable& value) override;

    // Binds `out` to the property; leaves `out` as it is when the object
    // carries no such property. The form with a property adaptor makes `out`
    // a null Variable instead when the value's specification is not
    // compatible with that property's propertySpecification() (a property
    // without one takes a value of any type). Reports
    // DataError::DeletedObject for a deleted object and
    // DataError::InvalidArgument for a null name or property.
    void propertyValue(const data_adaptor::Property* property, data::Variable& out) override;
    void propertyValue(const char* name, data::Variable& out) override;

    // Removes the property. Reports DataError::DeletedObject for a deleted
    // object, DataError::PropertyDoesNotExist with the name when there is
    // none, DataError::InvalidArgument for a null name.
    void deletePropertyValue(const char* name) override;

    // Marks the object deleted; a second call reports
    // DataError::DeletedObject.
    void deleteObject() override;

    bool isDeleted() const override { return deleted_; }

    // Which life of its address this object is: a number given to no other
    // transient object of the process.
    std::uint64_t life() const { return life_; }

private:
    friend class LiveTransientObjects;

    // Each property value in a counted cell, which the Variables bound to it
    // share: it may leave the map while they still use it.
    using Properties = std::map<std::string, boost::intrusive_ptr<AttributeValueCell>, std::less<>>;

    // How create() asks for room for the attribute values after the object.
    struct WithValues {
        std::size_t bytes;
    };
    static void* operator new(std::size_t size, WithValues values);
    // Frees the allocation when the constructor fails.
    static void operator delete(void* memory, WithValues values);

    TransientObject(data::DataSpecification* spec, const data_store::DataStoreAdaptor* store, data::Class objectClass,
                    boost::intrusive_ptr<ObjectLayout> layout);

    // The block of attribute values right after the object, laid out by the
    // class's shared layout: Basic values in place, other values as one
    // counted adaptor each.
    unsigned char* values();
    data_adaptor::Adaptor* adaptorAt(std::uint32_t offset);
    // Gives up the adaptors of the block.
    void releaseValues();

    void requireNotDeleted() const;
    const data::Class& requireClass() const;
    // Binds `out` to the value of slot `slot` of the layout.
    void bindSlot(int slot, data::Variable& out);
    // The slot of `attribute` (of `name` when it is null), or -1; errors as
    // attributeValue().
    int slotOf(const data_adaptor::Attribute* attribute, const char* name) const;
    Properties& properties();

    // Keeps the specification alive for the object's life: one given to
    // createTransientObject(spec) is the caller's to drop.
    boost::intrusive_ptr<data::DataSpecification> spec_;
    data::Class objectClass_;
    boost::intrusive_ptr<ObjectLayout> layout_;
    // Made with the first property: most objects carry none.
    std::unique_ptr<Properties> propertyValues_;
    bool deleted_;
    std::uint64_t life_;
    // The next object of the live-object table's bucket.
    TransientObject* nextLive_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
