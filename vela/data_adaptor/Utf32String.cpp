#include "vela/data_adaptor/Utf32String.h"

namespace vela {
namespace data_adaptor {

Utf32String::Utf32String(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : String(specification, dataStore) {}

Utf32String::~Utf32String() = default;

const char* Utf32String::typeName() const { return "vela::data_adaptor::Utf32String"; }

}  // namespace data_adaptor
}  // namespace vela
