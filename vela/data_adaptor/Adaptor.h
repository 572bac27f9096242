// The root of every adaptor interface.
//
// Every non-primitive value of the data layer (an object, a collection, a
// string, a class, ...) lives in an adaptor: a counted object that implements
// one of the interfaces of vela::data_adaptor for one data store. Clients
// never hold adaptors; they hold handles (vela::data::Accessor and its
// subclasses) that own one reference each and forward to the adaptor.
//
// Ownership: an operation that returns an adaptor pointer returns it without
// a reference for the caller; a new adaptor starts with none, and whoever
// keeps it (a handle, a Variable, a container) takes one. When the last
// reference goes the adaptor is handed to its data store's release(), or
// deleted when it belongs to no store. The adaptor does not own its data
// specification: whoever made the adaptor keeps the specification alive.
#pragma once

#include "vela/platform/Export.h"
#include "vela/platform/ReferenceCounted.h"

namespace vela {
namespace data {
class DataSpecification;
class ObjectEventBroadcaster;
class Variable;
namespace details {
class ValueAccess;
}
}  // namespace data
namespace data_store {
class DataStoreAdaptor;
}

namespace data_adaptor {

class Attribute;

class VELA_API Adaptor : public util::ReferenceCounted {
public:
    ~Adaptor() override;

    // The specification of the value this adaptor holds. When none is known
    // yet, the adaptor is opened once (openObject(nullptr, 0, false)) so that
    // it can load it; the answer may still be null. The flag is not used by
    // the default.
    virtual data::DataSpecification* specification(bool open = true) const;

    // Change detection for sequences: compares the adaptor's modification
    // number with `version`, stores the current number there and answers
    // whether they differed. The default reports no change.
    virtual bool openForSequencing(int& version);

    // Negative, zero or positive as this value orders before, equal to or
    // after `other`'s value.
    virtual int compare(const Adaptor& other) const = 0;

    // Makes this value a copy of `other`'s value.
    virtual void setEqualTo(const Adaptor& other) = 0;

    // The attribute this adaptor stands for; null by default.
    virtual Attribute* attribute() const;

    // The store that made this adaptor and disposes of it; may be null.
    const data_store::DataStoreAdaptor* dataStoreAdaptor() const { return dataStore_; }

protected:
    Adaptor(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);
    // A copy is one more adaptor (see LiveAdaptors.h); the count of
    // references is not copied.
    Adaptor(const Adaptor& other);

    // The raw storage of element `index` of `attribute`'s value, readied for
    // reading or writing. Called with a null attribute to make an adaptor
    // load its specification. The default answers null.
    virtual void* openObject(const Attribute* attribute, unsigned int index, bool forUpdate);

    // The storage that openObject readied for writing has been written, for
    // a store that keeps the value elsewhere too (a database) and must
    // write it there before the write counts as done. Called only for
    // adaptors of stores that are not transient, before the "changed"
    // event; what it reports passes on to the writer. An attribute value
    // that changes as a whole (a string, a reference, a collection: the
    // values whose changes raise the one-argument events) is told the same
    // way, with its own attribute and index 0, whether or not events are
    // broadcast. The default does nothing.
    virtual void closeObject(const Attribute* attribute, unsigned int index);

    // Replaces the specification pointer; no counting.
    void setSpecification(data::DataSpecification* specification) { specification_ = specification; }

    // The raw address of a Variable's value, for adaptors that are handed a
    // Variable to read or write.
    static void* data(const data::Variable& variable, bool forUpdate);

private:
    friend class data::Variable;
    friend class data::details::ValueAccess;
    friend class data::ObjectEventBroadcaster;

    // Disposal through the data store that made the adaptor.
    void finalRelease() override;

    data::DataSpecification* specification_;
    const data_store::DataStoreAdaptor* dataStore_;
};

}  // namespace data_adaptor
}  // namespace vela
