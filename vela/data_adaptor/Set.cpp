#include "vela/data_adaptor/Set.h"

#include <vector>

#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Sequence.h"

namespace vela {
namespace data_adaptor {

namespace {

// A List, a Set or both, and nothing else.
bool isListOrSet(const data::DataSpecification* spec) {
    constexpr unsigned int listOrSet = data::LogicalType::List | data::LogicalType::Set;
    return spec != nullptr && spec->logicalType() != 0 && (spec->logicalType() & ~listOrSet) == 0;
}

}  // namespace

Set::Set(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Collection(specification, dataStore) {}

Set::~Set() = default;

const char* Set::typeName() const { return "vela::data_adaptor::Set"; }

int Set::compare(const Adaptor& other) const { return compareElementwise(other); }

void Set::setEqualTo(const Adaptor& other) {
    if (&other == this) return;
    if (!isListOrSet(other.specification(true))) reportIncompatible(other);
    const Collection& source = requireCollection(other);
    const data::DataSpecification* theirElement = source.elementSpecification();
    const data::DataSpecification* myElement = elementSpecification();
    if (theirElement != nullptr && myElement != nullptr && !theirElement->isCompatibleWith(*myElement, false))
        reportIncompatible(other);
    std::vector<data::Variable> elements;
    data::Sequence cursor(const_cast<Collection&>(source).elements());
    while (cursor.next()) {
        elements.emplace_back();
        cursor.current(elements.back());
    }
    clear();
    for (const data::Variable& element : elements) add(element);
}

}  // namespace data_adaptor
}  // namespace vela
