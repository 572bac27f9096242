#include "vela/data_adaptor/List.h"

#include "vela/data/Variable.h"

namespace vela {
namespace data_adaptor {

List::List(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Collection(specification, dataStore) {}

List::~List() = default;

const char* List::typeName() const { return "vela::data_adaptor::List"; }

void List::remove(const data::Variable& value) {
    const unsigned long long count = size();
    for (unsigned long long index = 0; index < count; ++index) {
        data::Variable element;
        elementAt(index, element);
        if (element.compare(value) == 0) {
            remove(index);
            return;
        }
    }
}

}  // namespace data_adaptor
}  // namespace vela
