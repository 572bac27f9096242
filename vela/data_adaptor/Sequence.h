// The adaptor interface of sequences: forward cursors over values.
//
// A sequence walks the elements of a collection, the attributes of a class,
// the classes of a schema provider and so on. It is itself a value of logical
// type Sequence, whose specification's element specification tells what it
// yields. Every implementation follows one cursor protocol: a new or reset
// sequence stands before its first element; next() must be called before the
// first current(); current() never moves the cursor; after next() has
// answered false, current() gives a null Variable.
#pragma once

#include "vela/data_adaptor/Adaptor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {

class VELA_API Sequence : public Adaptor {
public:
    ~Sequence() override;

    // "vela::data_adaptor::Sequence".
    const char* typeName() const override;

    // A sequence equals only itself: 0 for this very sequence, else -1.
    int compare(const Adaptor& other) const override;

    // A cursor has no value to copy: does nothing.
    void setEqualTo(const Adaptor& other) override;

    // Binds `out` to the current element, or makes it a null Variable when
    // the cursor stands on none.
    virtual void current(data::Variable& out) const = 0;

    // Moves to the next element; false when there is none.
    virtual bool next() = 0;

    // Returns to the position before the first element.
    virtual void reset() = 0;

    // Ends a walk; a sequence is never closed for good, so this resets it.
    virtual void closeSequence();

protected:
    Sequence(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);
};

}  // namespace data_adaptor
}  // namespace vela
