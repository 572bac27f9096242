// The base of every handle.
//
// A handle is a small value that owns one counted reference to an adaptor, or
// none (an empty handle), and forwards its operations to the adaptor. Copying
// a handle shares the adaptor; moving behaves exactly as copying (the source
// keeps its adaptor), so a handle is never left empty behind the caller's
// back. Handles are not synchronised: one handle belongs to one thread at a
// time; only the reference count of a shared adaptor is thread-safe.
//
// The subclasses narrow the adaptor type and report DataError::NullAdaptor
// with their own name ("List", "Object", ...) when an operation needs the
// adaptor of an empty handle.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Adaptor;
}

namespace data {

class DataSpecification;
class DataVisitor;

class VELA_API Accessor {
    void nonNull() const {}

public:
    using BooleanTest = void (Accessor::*)() const;

    Accessor();
    // Takes one reference on `adaptor` when it is not null.
    explicit Accessor(data_adaptor::Adaptor* adaptor);
    Accessor(const Accessor& other);
    Accessor(Accessor&& other);
    Accessor& operator=(const Accessor& other);
    Accessor& operator=(Accessor&& other);
    virtual ~Accessor();

    // True in a condition exactly when the handle holds an adaptor.
    operator BooleanTest() const { return adaptor_ ? &Accessor::nonNull : nullptr; }

    // The adaptor, possibly null; no reference is taken for the caller.
    data_adaptor::Adaptor* adaptor() const { return adaptor_; }

    // The adaptor's specification. An empty handle reports
    // DataError::NullAdaptor with an empty name.
    DataSpecification* specification() const;

    // Orders handles: the same adaptor (or both empty) is 0; an empty handle
    // orders first; then the numeric logical type of the specifications;
    // then the adaptors' own comparison.
    int compare(const Accessor& other) const;

    // Copies `other`'s value into this handle's value. Either handle empty
    // reports DataError::NullAdaptor with an empty name.
    void setEqualTo(const Accessor& other);

    // Calls the visitor's visit(bool) with whether the handle holds an adaptor.
    virtual void accept(DataVisitor& visitor);

protected:
    // The adaptor, or DataError::NullAdaptor with `handleName` when empty.
    data_adaptor::Adaptor* requireAdaptor(const char* handleName) const;

    // Puts `adaptor` in place of the current one, adjusting both counts.
    // Const because a handle that resolves itself lazily (a class looked up
    // by name) does so inside const operations.
    void replaceAdaptor(data_adaptor::Adaptor* adaptor) const;

private:
    mutable data_adaptor::Adaptor* adaptor_;
};

}  // namespace data
}  // namespace vela
