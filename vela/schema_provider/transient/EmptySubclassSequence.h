// The subclasses of a transient class: always none.
//
// Transient classes name their superclass only; nothing records the classes
// that derive from one, so their subclass sequence is empty. It has no
// specification.
#pragma once

#include "vela/data_adaptor/Sequence.h"
#include "vela/platform/Export.h"

namespace vela {
namespace schema_provider {
namespace transient {

class VELA_API EmptySubclassSequence : public data_adaptor::Sequence {
public:
    EmptySubclassSequence();
    ~EmptySubclassSequence() override;

    // Leaves `out` as it is: there is never a current element.
    void current(data::Variable& out) const override;
    // Always false.
    bool next() override;
    void reset() override;
};

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
