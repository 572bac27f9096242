// The built-in transient store: every value held in process memory.
//
// The transient store makes the adaptors of every value that client code
// builds itself (transient objects, lists, strings, clones of values) and the
// objects of the classes of the transient schema provider. It keeps no state:
// a transient adaptor lives while handles, Variables or containers hold it
// and is deleted when its last reference goes. Its adaptors raise no change
// events (isTransient() is true).
//
// Identifiers: a transient object is identified by its own address, as an
// unsigned 64-bit number; a transient reference stores that number, and
// objectFor() turns it back into the object, but only while that object
// lives: a number that names no live transient object (made up, or left
// behind by an object that has gone) resolves to nothing.
//
// There is exactly one instance, reached through instance() or
// DataStoreAdaptor::transientDataStore(); it exists from the first use in any
// start-up code until the process ends. It may be used from any thread.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace data_store {
namespace transient {

class TransientObject;

class VELA_API TransientDataStore : public DataStoreAdaptor {
public:
    // The one transient store.
    static const TransientDataStore& instance();

    TransientDataStore(const TransientDataStore&) = delete;
    TransientDataStore& operator=(const TransientDataStore&) = delete;

    // "Transient".
    const char* name() const override;

    // A new TransientObject of `objectClass`, laid out by the class's object
    // specification; `conditions` is ignored. An empty class reports
    // DataError::NullAdaptor with "Class"; the object's own errors pass on.
    data_adaptor::Object* createObject(data::Class objectClass,
                                       const placement::Conditions* conditions) const override;

    // A new TransientReference to `object`, of a Reference specification of
    // its own that names the object's class; `flag` is ignored. An empty
    // object reports DataError::NullAdaptor with "Object", an object without
    // class DataError::NullAdaptor with "Class". The reference does not keep
    // the object alive.
    data_adaptor::Reference* createReference(data::Object object, bool flag) const override;

    // The live transient object whose address is the reference's
    // identifier, or null when there is none (identifier 0, a number that no
    // live object has, or a reference made for an object that has gone).
    // With `mustExist`, finding none reports DataError::InvalidId with the
    // number (its low 32 bits). An identifier that is not an integer reports
    // DataError::IncompatibleValue; a null reference reports
    // DataError::InvalidArgument.
    // The object is handed out without a reference, as every adaptor a store
    // hands out; it is found only while someone holds it. A caller that does
    // not hold the object itself uses resolve(), which hands it out held.
    data_adaptor::Object* objectFor(const data_adaptor::Reference* reference, bool mustExist) const override;
    // The live object `reference` designates, with a reference taken under
    // the live-object table's lock; errors as objectFor().
    boost::intrusive_ptr<TransientObject> resolve(const data_adaptor::Reference* reference, bool mustExist) const;
    using DataStoreAdaptor::objectFor;

    // Whether the reference's identifier is 0, or not (whether an object of
    // that number lives is objectFor's question); errors as objectFor().
    bool isNull(const data_adaptor::Reference* reference) const override;
    bool isValid(const data_adaptor::Reference* reference) const override;

    bool isReadOnly() const override;
    bool isTransient() const override;
    bool supportsProperties() const override;

    // A new, empty value of `spec` in this store, without a reference for
    // the caller: an empty list, set or map, a null reference, a fresh
    // object, a string of the specification's encoding and storage (null for
    // an encoding or storage no string kind has), an edge without parts, an
    // empty walk. Null for Basic specifications (their values are raw bytes,
    // not adaptors) and for every type the store does not make (sequences,
    // schema items, categories). A null `spec` reports
    // DataError::NullDataSpecification; the errors of the new value's
    // constructor pass on.
    data_adaptor::Adaptor* createAdaptor(data::DataSpecification* spec) const;

private:
    TransientDataStore();
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
