// A reference held in memory by the transient store.
//
// A transient reference keeps the number of the store its target lives in
// (0 for the transient store, 1 for the default persistent store) and the
// target's identifier as that store gave it: for a transient object its
// address as an unsigned 64-bit number. It does not keep its target alive.
// Whoever resolves it asks the store that issued the identifier: the store
// recorded when the reference was set to an object of another store or
// copied from a reference of another store, else the default persistent
// store for store number 1, else the reference's own store.
//
// A reference set to a transient object also remembers which life of that
// address it means (targetLife(), which copies take over), so that it
// resolves to nothing once the object is gone, even when a new object comes
// to live at the same address.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_store {
namespace transient {

class VELA_API TransientReference : public data_adaptor::Reference {
public:
    // A null reference of `spec`, which it keeps alive; `store` is the store
    // that disposes of it.
    TransientReference(data::DataSpecification* spec, const data_store::DataStoreAdaptor* store);
    ~TransientReference() override;

    TransientReference(const TransientReference&) = delete;
    TransientReference& operator=(const TransientReference&) = delete;

    unsigned int dataStoreId() const override;

    // The identifier as stored; a Variable without specification for a null
    // reference.
    void identifier(data::Variable& out) const override;

    // The target as the issuing store finds it. A reference to nothing that
    // can be found reports DataError::NullAdaptor with "Object"; an
    // identifier that is not an integer reports DataError::IncompatibleValue.
    data_adaptor::Object* referencedObject() override;

    // The target's class, or null when no target can be found. A target
    // without class reports DataError::NullAdaptor with "Class".
    data_adaptor::Class* referencedObjectClass() override;
    // The target held from the lookup on (transient targets under the
    // live-object table's lock); errors as referencedObject().
    boost::intrusive_ptr<data_adaptor::Object> heldReferencedObject() override;

    // The issuing store's isValid / isNull for this reference.
    bool isValid() const override;
    bool isNull() const override;

    // Back to the state of a new reference: store number 0, no identifier.
    void clearValue() override;

    // Store number `dataStoreId` and an unbound copy of `identifier` (an
    // empty Variable clears the identifier).
    void setValue(unsigned int dataStoreId, const data::Variable& identifier) override;

    // Designates `object`, null clears. The store number is 1 when the
    // object's store is the default persistent store, 0 when it is the
    // transient store; finding out for an object of any other store looks
    // the default persistent store up, which loads its plug-in on first use
    // and reports DataError::UnableToLoadStandardDataStore when it cannot.
    void setValue(const data_adaptor::Object* object) override;

private:
    const data_store::DataStoreAdaptor* resolvingStore() const;

    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    unsigned int dataStoreId_;
    data::Variable identifierValue_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
