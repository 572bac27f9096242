#include "vela/data_adaptor/Walk.h"

#include "vela/data/StandardSpecifications.h"

namespace vela {
namespace data_adaptor {

Walk::Walk(const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(data::SpecificationForBase<data::Walk>::get(), dataStore) {}

Walk::~Walk() = default;

const char* Walk::typeName() const { return "vela::data_adaptor::Walk"; }

int Walk::compare(const Adaptor&) const { return 0; }

}  // namespace data_adaptor
}  // namespace vela
