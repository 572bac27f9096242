#include "vela/data_adaptor/Utf8String.h"

namespace vela {
namespace data_adaptor {

Utf8String::Utf8String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

Utf8String::~Utf8String() = default;

const char* Utf8String::typeName() const { return "vela::data_adaptor::Utf8String"; }

}  // namespace data_adaptor
}  // namespace vela
