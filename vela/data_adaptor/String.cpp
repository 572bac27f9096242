#include "vela/data_adaptor/String.h"

namespace vela {
namespace data_adaptor {

String::String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore) {}

String::~String() = default;

}  // namespace data_adaptor
}  // namespace vela
