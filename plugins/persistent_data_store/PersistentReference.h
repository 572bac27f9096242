// A reference of the stand-in persistent store.
//
// It designates an object of the persistent store by its kaId and answers
// store number 1. Copied from a reference of another store, it keeps that
// reference's identifier, store number and target life and is resolved by
// the store that issued them. A reference that is the value of an attribute of a
// persistent object knows that object and that attribute, so that the
// change events its changes raise name them; one made on its own
// (createReference, referenceFor) belongs to no object.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "OwnedValue.h"
#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/platform/KaId.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore;

class PersistentReference : public data_adaptor::Reference, public OwnedValue {
public:
    // A null reference of `spec` (kept alive by the reference) in `store`;
    // `owner` and `attribute` name the object and attribute whose value it
    // is, or are null.
    PersistentReference(data::DataSpecification* spec, const PersistentDataStore* store,
                        data_adaptor::Object* owner, data_adaptor::Attribute* attribute);
    ~PersistentReference() override;

    PersistentReference(const PersistentReference&) = delete;
    PersistentReference& operator=(const PersistentReference&) = delete;

    // The attribute whose value the reference is; null for one on its own.
    data_adaptor::Attribute* attribute() const override;

    unsigned int dataStoreId() const override;

    // The target's kaId as an unsigned 64-bit number; a Variable without
    // specification for a null reference.
    void identifier(data::Variable& out) const override;

    // The target as the issuing store finds it; none reports
    // DataError::NullAdaptor with "Object".
    data_adaptor::Object* referencedObject() override;
    // The target's class, or null when the store holds no target.
    data_adaptor::Class* referencedObjectClass() override;

    // Whether the issuing store finds the target.
    bool isValid() const override;
    bool isNull() const override;

    void clearValue() override;
    // Takes the identifier as a kaId's number; an identifier that is not an
    // integer reports DataError::IncompatibleValue.
    void setValue(unsigned int dataStoreId, const data::Variable& identifier) override;
    // Designates an object of this store (null clears); an object that the
    // store does not hold reports DataError::InvalidArgument.
    void setValue(const data_adaptor::Object* object) override;

    // The object whose attribute value this reference is, or null.
    data_adaptor::Object* owner() const override { return owner_; }
    // The owner is going: the reference belongs to no object from now on.
    void detachFromOwner() override { owner_ = nullptr; }

    // The target to keep in the store file: its kaid when the reference
    // names an object of this store (store number 1), else the null kaId.
    kaId storedTarget() const;
    // Takes the target read from the store file, raising no events.
    void restore(const kaId& target);

private:
    const PersistentDataStore& store() const;
    // Writes the change into the owner's row; a refused write puts the
    // previous target back and reports.
    void saved(unsigned int previousStoreId, const kaId& previousTarget);
    // The store that issued the identifier, else this reference's own.
    const data_store::DataStoreAdaptor& resolvingStore() const;

    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    data_adaptor::Object* owner_;
    data::Attribute attribute_;
    unsigned int dataStoreId_;
    kaId target_;
};

}  // namespace persistent_data_store
}  // namespace vela
