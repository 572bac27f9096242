#include "vela/data_adaptor/Set.h"

namespace vela {
namespace data_adaptor {

Set::Set(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Collection(specification, dataStore) {}

Set::~Set() = default;

const char* Set::typeName() const { return "vela::data_adaptor::Set"; }

}  // namespace data_adaptor
}  // namespace vela
