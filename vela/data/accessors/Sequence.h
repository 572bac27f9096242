// The handle of a sequence: a forward cursor over values.
//
// A Sequence handle holds one counted reference to a data_adaptor::Sequence
// and forwards to it. Sequences come from collections, objects, classes
// (Class::attributes()), schema providers and stores; the handle keeps the
// cursor alive, and the cursor keeps what it walks alive.
//
//     Sequence attributes = someClass.attributes();
//     while (attributes.next()) use(attributes.current());
#pragma once

#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Sequence;
}

namespace data {

class Variable;

class VELA_API Sequence : public Accessor {
public:
    Sequence();
    // Takes one reference on `adaptor` when it is not null.
    explicit Sequence(data_adaptor::Sequence* adaptor);
    Sequence(const Sequence& other);
    Sequence(Sequence&& other);
    Sequence& operator=(const Sequence& other);
    Sequence& operator=(Sequence&& other);
    ~Sequence() override;

    // Moves to the next element; false when there is none. An empty handle
    // answers false and reports nothing.
    bool next();

    // Binds `out` to the current element (a null Variable when there is
    // none). An empty handle reports DataError::NullAdaptor with "Sequence".
    void current(Variable& out) const;

    // The current element in a fresh Variable; errors as current(out).
    Variable current() const;

    // Returns to the position before the first element. An empty handle
    // reports DataError::NullAdaptor with "Sequence".
    void reset();

    // Ends the walk (the cursor is reset). An empty handle reports
    // DataError::NullAdaptor with "Sequence".
    void close();

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Sequence".
    data_adaptor::Sequence* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle for each
    // element until one answers false, then visitEnd(*this).
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
