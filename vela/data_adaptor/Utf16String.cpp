#include "vela/data_adaptor/Utf16String.h"

namespace vela {
namespace data_adaptor {

Utf16String::Utf16String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

Utf16String::~Utf16String() = default;

const char* Utf16String::typeName() const { return "vela::data_adaptor::Utf16String"; }

}  // namespace data_adaptor
}  // namespace vela
