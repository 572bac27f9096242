#include "vela/data_adaptor/ByteString.h"

namespace vela {
namespace data_adaptor {

ByteString::ByteString(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

ByteString::~ByteString() = default;

const char* ByteString::typeName() const { return "vela::data_adaptor::ByteString"; }

}  // namespace data_adaptor
}  // namespace vela
