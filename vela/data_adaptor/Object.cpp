#include "vela/data_adaptor/Object.h"

namespace vela {
namespace data_adaptor {

Object::Object(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore) {}

Object::~Object() = default;

const char* Object::typeName() const { return "vela::data_adaptor::Object"; }

}  // namespace data_adaptor
}  // namespace vela
