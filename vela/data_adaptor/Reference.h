// The adaptor interface of references.
//
// A reference designates an object by the identifier its store gave it and
// by a number saying which store that is. Each data store implements this
// interface for its own references; clients reach it through the
// vela::data::Reference handle. A reference copied from a reference of
// another store remembers the store that issued the identifier, so that
// whoever resolves it can ask that store first.
//
// An identifier may be used again once its object has gone (a transient
// object's identifier is its address). A store that gives out such
// identifiers gives each of its objects a life number as well, which the
// references it sets carry next to the identifier and every copy takes over,
// in whichever store the copy lives; the issuing store then tells a newer
// object at the same identifier from the one the reference was made for.
//
// Changing a reference goes through clear() and the two set() operations,
// which raise the attribute change events around the change when the
// reference belongs to a store that is not transient; the slots they wrap
// (clearValue, setValue) change the value and nothing else.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data_adaptor {

class Class;
class Object;

class VELA_API Reference : public Adaptor {
public:
    ~Reference() override;

    // Orders by identifier against an object (its identifier) or another
    // reference (first by dataStoreId(), smaller first, then by
    // identifier). Any other value reports DataError::InvalidArgument
    // ("Cannot compare a <type> to a reference", "other").
    int compare(const Adaptor& other) const override;

    // Makes this reference designate what `other` designates, through
    // set(dataStoreId, identifier), and remembers the store that issued the
    // identifier (`other`'s originating store, else `other`'s own store) and
    // which life of the target `other` means.
    // Either side without specification reports
    // DataError::NullDataSpecification; `other` whose specification is not
    // compatible with this one's, or that is no reference, reports
    // DataError::IncompatibleValue with `other`'s text and then this one's.
    void setEqualTo(const Adaptor& other) override;

    // Which store the target lives in, as a number of the store's choosing.
    virtual unsigned int dataStoreId() const = 0;

    // Writes the target's identifier into `out`.
    virtual void identifier(data::Variable& out) const = 0;

    // The target and its class; see each store for what it reports when the
    // reference designates nothing.
    virtual Object* referencedObject() = 0;
    virtual Class* referencedObjectClass() = 0;
    // The target as referencedObject() finds it, with a reference taken for
    // the caller. A store whose objects another thread may release at any
    // moment takes that reference under its own lock, so that a target found
    // only through its identifier cannot go before the caller holds it. By
    // default the object referencedObject() answers.
    virtual boost::intrusive_ptr<Object> heldReferencedObject();

    virtual bool isValid() const = 0;
    virtual bool isNull() const = 0;

    // Makes the reference designate nothing.
    virtual void clearValue() = 0;

    // Designates the object with `identifier` in the store `dataStoreId`.
    virtual void setValue(unsigned int dataStoreId, const data::Variable& identifier) = 0;

    // Designates `object`; null clears the reference.
    virtual void setValue(const Object* object) = 0;

    // clearValue() between the change events.
    void clear();

    // Designates `object` (null clears), between the change events. With
    // `check`, an object whose class is not the class of this reference's
    // specification or a subclass of it reports
    // DataError::IncompatibleReference with the two class names, and an
    // object without class DataError::NullAdaptor with "Class"; a reference
    // whose specification names no class takes objects of every class.
    void set(const Object* object, bool check);

    // setValue(dataStoreId, identifier) between the change events.
    void set(unsigned int dataStoreId, const data::Variable& identifier);

    // The store that issued the identifier when the reference was copied from
    // a reference of another store; null otherwise.
    const data_store::DataStoreAdaptor* originatingDataStoreAdaptor() const { return originatingDataStore_; }

    // Which life of the object behind the identifier the reference means, as
    // the issuing store numbered it; 0 when it does not know (the reference
    // was set from a bare identifier, or its store reuses no identifiers).
    std::uint64_t targetLife() const { return targetLife_; }

protected:
    Reference(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    void setOriginatingDataStoreAdaptor(const data_store::DataStoreAdaptor* store) { originatingDataStore_ = store; }

    // Stores call this when they set the reference: to the life of the
    // object it designates, or 0 with a bare identifier or when clearing.
    void setTargetLife(std::uint64_t life) { targetLife_ = life; }

private:
    const char* typeName() const override;

    // Whether changing this reference raises the change events: it belongs
    // to a store that is not transient.
    bool raisesChangeEvents() const;

    const data_store::DataStoreAdaptor* originatingDataStore_;
    std::uint64_t targetLife_;
};

}  // namespace data_adaptor
}  // namespace vela
