// The list, set and map values of persistent objects' attributes.
//
// The store keeps the elements in collections of the transient store and
// hands out these adaptors of its own in front of them: they belong to the
// persistent store (which is not transient), know the object and attribute
// whose value they are, and raise the attribute's one-argument change events
// (the value being the collection) around every change of their contents.
// A change that turns out to be none (adding an element that is there,
// removing one that is not, clearing an empty collection) raises no events;
// a change that the collection refuses for what it can check at once (a
// value of the wrong type) raises none either, and one refused later raises
// the changed event all the same, the contents being as they were, so that
// a listener never hears "changing" without "changed".
//
// Elements bound to Variables (elementAt, getValue, valueFor with an empty
// Variable) live in the transient collection: writes through such a
// Variable go straight into the element and raise no events. So that the
// owner still finds such a change when it is let go of, every call that
// hands out an element, or changes the contents, tells the owner that the
// value may differ from what its row holds (PersistentObject::markUnsure);
// a value nobody reached that way is not encoded again to find out.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "OwnedValue.h"
#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Set.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore;

// A new collection value of `spec` (exactly List, Set or Map) for
// `attribute` of `owner`, held by nobody yet; null for any other type.
data_adaptor::Collection* createCollectionValue(data::DataSpecification* spec, const PersistentDataStore* store,
                                                data_adaptor::Object* owner, data_adaptor::Attribute* attribute);

// What the three kinds share: the owner, the attribute, the transient
// collection behind, and the parts of the Collection interface.
template <class Interface>
class PersistentCollection : public Interface, public OwnedValue {
public:
    data_adaptor::Attribute* attribute() const override { return attribute_ ? attribute_.adaptor() : nullptr; }
    data_adaptor::Object* owner() const override { return owner_; }
    void detachFromOwner() override { owner_ = nullptr; }

    bool openForSequencing(int& version) override { return inner_->openForSequencing(version); }
    int compare(const data_adaptor::Adaptor& other) const override { return inner_->compare(unwrapped(other)); }
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    bool createCollection() override;
    bool deleteCollection() override;
    bool exists() const override { return inner_->exists(); }
    bool empty() const override { return inner_->empty(); }
    unsigned long long size() const override { return inner_->size(); }
    void clear() override;
    data_adaptor::Sequence* elements() override;

protected:
    // The owner's value may now differ from its row (see above).
    void exposed() const;

    // A change of the contents: the owner writes it to the store file.
    void closeObject(const data_adaptor::Attribute* attribute, unsigned int index) override;

    PersistentCollection(data::DataSpecification* spec, const PersistentDataStore* store, data_adaptor::Object* owner,
                         data_adaptor::Attribute* attribute, Interface* inner);

    // Runs `change` between the attribute's change events.
    template <class Change>
    auto changing(Change&& change) -> decltype(change());

    // The transient collection behind `other` when it is one of these.
    static const data_adaptor::Adaptor& unwrapped(const data_adaptor::Adaptor& other);

    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    boost::intrusive_ptr<Interface> inner_;

private:
    data_adaptor::Object* owner_;
    data::Attribute attribute_;
};

class PersistentList final : public PersistentCollection<data_adaptor::List> {
public:
    PersistentList(data::DataSpecification* spec, const PersistentDataStore* store, data_adaptor::Object* owner,
                   data_adaptor::Attribute* attribute, data_adaptor::List* inner);

    void elementAt(unsigned long long index, data::Variable& out) const override;
    unsigned long long capacity() const override;
    unsigned long long fixedCapacity() const override;
    unsigned long long fixedSize() const override;
    void reserve(unsigned long long count) override;
    void insert(unsigned long long index, const data::Variable& value) override;
    void remove(const data::Variable& value) override;
    void remove(unsigned long long index) override;
    void append(const data::Variable& value) override;
};

class PersistentSet final : public PersistentCollection<data_adaptor::Set> {
public:
    PersistentSet(data::DataSpecification* spec, const PersistentDataStore* store, data_adaptor::Object* owner,
                  data_adaptor::Attribute* attribute, data_adaptor::Set* inner);

    bool add(const data::Variable& value) override;
    bool remove(const data::Variable& value) override;
    bool contains(const data::Variable& value) const override;
};

class PersistentMap final : public PersistentCollection<data_adaptor::Map> {
public:
    PersistentMap(data::DataSpecification* spec, const PersistentDataStore* store, data_adaptor::Object* owner,
                  data_adaptor::Attribute* attribute, data_adaptor::Map* inner);

    bool add(const data::Variable& key, const data::Variable& value) override;
    bool remove(const data::Variable& key) override;
    bool containsKey(const data::Variable& key) const override;
    void getValue(const data::Variable& key, data::Variable& out) const override;
    void valueFor(const data::Variable& key, data::Variable& value) override;
    data_adaptor::Sequence* keys() override;
};

}  // namespace persistent_data_store
}  // namespace vela
