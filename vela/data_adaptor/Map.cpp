#include "vela/data_adaptor/Map.h"

namespace vela {
namespace data_adaptor {

Map::Map(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Collection(specification, dataStore) {}

Map::~Map() = default;

const char* Map::typeName() const { return "vela::data_adaptor::Map"; }

}  // namespace data_adaptor
}  // namespace vela
