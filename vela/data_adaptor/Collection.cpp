#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

Collection::Collection(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore) {}

Collection::~Collection() = default;

}  // namespace data_adaptor
}  // namespace vela
