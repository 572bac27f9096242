/*
 * Gives every cursor its defaults: comparison by identity, a copy that does nothing and a close
 * that rewinds.
 */
#include "vela/data_adaptor/Sequence.h"

namespace vela {
namespace data_adaptor {

Sequence::Sequence(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore) {}

Sequence::~Sequence() = default;

const char* Sequence::typeName() const { return "vela::data_adaptor::Sequence"; }

// Two distinct sequences each answer -1 against the other.
int Sequence::compare(const Adaptor& other) const { return &other == this ? 0 : -1; }

void Sequence::setEqualTo(const Adaptor&) {}

void Sequence::closeSequence() { reset(); }

}  // namespace data_adaptor
}  // namespace vela
