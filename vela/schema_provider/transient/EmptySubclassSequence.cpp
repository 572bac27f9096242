/*
 * A sequence that is over before it starts: it holds no position, so reset has nothing to rewind
 * and repeated calls of next change nothing.
 */
#include "vela/schema_provider/transient/EmptySubclassSequence.h"

namespace vela {
namespace schema_provider {
namespace transient {

EmptySubclassSequence::EmptySubclassSequence() : data_adaptor::Sequence(nullptr, nullptr) {}

EmptySubclassSequence::~EmptySubclassSequence() = default;

void EmptySubclassSequence::current(data::Variable&) const {}

bool EmptySubclassSequence::next() { return false; }

void EmptySubclassSequence::reset() {}

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
