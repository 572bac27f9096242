// An object of the persistent store.
//
// It keeps one value per attribute of its class in process memory, as a
// transient object does, but hands its values out as a persistent store's
// objects do: a Variable for a Basic attribute is bound to the attribute
// itself (its position in the class being the index), and every read or
// write of it opens the object through openObject(), so that writes raise
// the attribute change events. A reference, string, list, set or map attribute
// holds an adaptor of this store, whose changes raise the events too; an
// embedded object is an object of this store as well, made with its owner
// and entered nowhere, whose own attributes raise their change events with
// the owner as the object, and the one-argument events of the attribute that
// embeds it.
//
// An object of a class of the persistent schema has a row in the store
// file (its table, ObjectTable.h), read when the object is opened. Each
// write of a Basic value (closeObject) and each change of a reference is
// written to the row before the call returns; a write of a Basic value or
// reference that the file refuses puts the old value back and reports.
// Strings, lists, sets, maps and the values of embedded objects tell the
// object when they change (valueChanged), and those of its values that
// differ from what the row holds are written then; one that the file
// refuses stays changed in memory and the call reports. Inside a change
// group of the thread, the row is written once instead, when the object is
// let go of or the group commits. An object of any other class lives in
// process memory only.
//
// The object's identifier is the kaId the store gave it. The store keeps no
// properties: an object carries none. Deleting the object takes it out of
// the store's table at once, so that lookups and scans no longer find it;
// its value operations then report DataError::DeletedObject.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "ObjectTable.h"
#include "OwnedValue.h"
#include "StoreConnection.h"
#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_store/transient/AttributeValue.h"
#include "vela/platform/KaId.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore;
class PersistentReference;

class PersistentObject : public data_adaptor::Object, public OwnedValue {
public:
    // A new object of the class that `spec` (the class's Object
    // specification) names. An empty class reports DataError::NullAdaptor
    // with "Class", an empty attribute DataError::NullAdaptor with
    // "Attribute"; the errors of making the initial values pass on.
    // `table` is the table of the object's class in the store file, or null
    // for an object kept in memory only.
    PersistentObject(data::DataSpecification* spec, const PersistentDataStore* store,
                     const ObjectTable* table = nullptr);
    // An object embedded as the value of `attribute` of `owner`. A class
    // that embeds itself, directly or through other embedded classes,
    // reports DataError::InvalidArgument.
    PersistentObject(data::DataSpecification* spec, const PersistentDataStore* store, PersistentObject* owner,
                     data_adaptor::Attribute* attribute);
    ~PersistentObject() override;

    PersistentObject(const PersistentObject&) = delete;
    PersistentObject& operator=(const PersistentObject&) = delete;

    // Compares `version` with the class's shape number and stores it.
    bool openForSequencing(int& version) override;

    data_adaptor::Class* getClass(bool flag) const override;
    unsigned int classNumber() const override;

    // The object's kaId, as an unsigned 64-bit number.
    void identifier(data::Variable& out) const override;

    // Binds `out` to the attribute's value (null Variable for a name the
    // class does not have). A deleted object reports DataError::DeletedObject,
    // a null name or attribute DataError::InvalidArgument.
    void attributeValue(const data_adaptor::Attribute* attribute, data::Variable& out) override;
    void attributeValue(const char* name, data::Variable& out) override;

    // The store keeps no properties: adding one reports
    // DataError::InvalidArgument, a lookup finds none (leaving `out` as it
    // is), and deleting one reports DataError::PropertyDoesNotExist. A
    // deleted object reports DataError::DeletedObject first.
    void addPropertyValue(const char* name, const data::Variable& value) override;
    void propertyValue(const data_adaptor::Property* property, data::Variable& out) override;
    void propertyValue(const char* name, data::Variable& out) override;
    void deletePropertyValue(const char* name) override;

    // Marks the object deleted and takes it out of the store's table; a
    // second call reports DataError::DeletedObject.
    void deleteObject() override;
    bool isDeleted() const override { return deleted_; }

    // For an embedded object, the attribute that embeds it; null otherwise.
    data_adaptor::Attribute* attribute() const override;

    // The object that embeds this one (null for an object of its own, and
    // once the owner has gone).
    data_adaptor::Object* owner() const override { return owner_; }
    void detachFromOwner() override { owner_ = nullptr; }
    bool isEmbedded() const { return embedded_; }

    // The identifier the store gave the object when it was made.
    const kaId& id() const { return id_; }
    void setId(const kaId& id) { id_ = id; }

    // The table of the object's row; null for an object in memory only.
    const ObjectTable* table() const { return table_; }

    // The file side, called by the store with the database locked.
    //
    // Binds every value as the parameters ?2 ... of `statement` (the
    // table's INSERT or whole-row UPDATE) with the kaid as ?1.
    void bindRow(store::Statement& statement);
    // Takes the values of the row that `select` (the table's SELECT, or its
    // range SELECT with the values from `firstColumn` on) is on; a value the
    // file holds in another form than its column's reports
    // DataError::InvalidArgument naming the column.
    void readRow(const store::Statement& select, int firstColumn = 0);
    // Writes the value at `position` into the row.
    void saveValue(unsigned int position);
    // Writes what the row lacks: the whole row after writes made inside a
    // change group, and otherwise the values that change without passing
    // through the object (strings, lists, sets, maps, embedded objects)
    // that differ from what the row holds.
    void saveUnsaved();
    bool needsSaving() const;
    // The object was made inside a change group of this thread and its row
    // is not in the file yet: saveUnsaved() inserts it (when the object is
    // let go of, the group commits, or another group opens inside it).
    void setRowPending() { rowPending_ = true; }
    // Drops what the object holds unwritten (after a roll-back whose rows
    // could not be read again): it writes none of it later, and an object
    // whose row was never written is one whose writes find no row.
    void forgetUnsaved();
    // The row has gone (a rolled-back creation): the object is deleted.
    void markGone() { deleted_ = true; }
    // A reference held by this object changed.
    void referenceChanged(const PersistentReference* reference);
    // A string, collection or embedded object held by this object (or by
    // an object it embeds) changed: written to the row at once, outside a
    // change group of this thread.
    void valueChanged();
    // The value of `attribute` (one of this object's, or of an object it
    // embeds) may have changed without telling: an element of a collection
    // was handed out, or a reference of an embedded object was set. Null
    // marks every value. Only values so marked, and strings, are encoded
    // again to find out what the row lacks; the others are as the row
    // holds them.
    void markUnsure(const data_adaptor::Attribute* attribute);

protected:
    // The raw bytes of the Basic attribute `attribute` at position `index`;
    // null for anything else. A deleted object reports
    // DataError::DeletedObject.
    void* openObject(const data_adaptor::Attribute* attribute, unsigned int index, bool forUpdate) override;
    // Writes the value just written into the row (see above).
    void closeObject(const data_adaptor::Attribute* attribute, unsigned int index) override;

private:
    struct Slot {
        Slot(data_adaptor::Attribute* attribute, data_store::transient::AttributeValue value, OwnedValue* owned)
            : attribute(attribute), value(std::move(value)), owned(owned) {}
        // Kept alive by the layout.
        data_adaptor::Attribute* attribute;
        data_store::transient::AttributeValue value;
        // The adaptor of this store that the slot holds and that knows this
        // object as its owner (a reference, a collection, an embedded
        // object); not counted (the value holds it).
        OwnedValue* owned;
    };

    // What every object of one class shape shares: the attributes, their
    // value specifications and the positions by name (PersistentObject.cpp).
    struct Layout;

    // Lays out one value per attribute of the class.
    void makeSlots();
    void requireNotDeleted() const;
    // The position of `attribute` at `index`, or -1.
    int positionFor(const data_adaptor::Attribute* attribute, unsigned int index) const;
    void bindValue(store::Statement& statement, int parameter, unsigned int position) const;
    void readValue(const store::Statement& statement, int column, unsigned int position);
    // Whether the value at `position` changes without passing through the
    // object; its bytes as the file keeps them (false for a null string).
    bool isDetached(unsigned int position) const;
    bool detachedBytes(unsigned int position, std::string& out) const;
    // The fingerprint of the detached value at `position` as it is now (a
    // string's without a copy).
    std::size_t currentPrint(unsigned int position) const;
    // Whether the detached value at `position` may differ from the row
    // without a call having said so.
    bool mayDiffer(unsigned int position) const;
    // Every value is as the row holds it (after a read or a write).
    void clearUnsure();
    // The reference the slot at `position` holds, or null.
    PersistentReference* referenceAt(unsigned int position) const;
    // The position of the attribute called `name`, or -1.
    int positionOf(std::string_view name) const;
    void bind(unsigned int position, data::Variable& out);

    boost::intrusive_ptr<data::DataSpecification> spec_;
    data::Class objectClass_;
    const PersistentDataStore* store_;
    std::vector<Slot> slots_;
    std::shared_ptr<const Layout> layout_;
    const ObjectTable* table_;
    kaId id_;
    bool deleted_;
    // The bytes a Basic value had before the write in progress, put back
    // when the file refuses the write.
    alignas(16) unsigned char before_[16];
    // Whether writes inside a change group wait to be written.
    bool dirty_ = false;
    bool rowPending_ = false;
    // A fingerprint of each detached value as the row holds it.
    std::vector<std::size_t> saved_;
    // Per position, whether the value may differ from the row (markUnsure);
    // allUnsure_ for every position.
    std::vector<bool> unsure_;
    bool allUnsure_ = true;
    PersistentObject* owner_;
    data::Attribute embeddingAttribute_;
    bool embedded_;
};

}  // namespace persistent_data_store
}  // namespace vela
