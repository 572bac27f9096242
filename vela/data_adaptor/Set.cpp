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

// The elements of `collection`, walked in its order.
std::vector<data::Variable> drain(Collection& collection) {
    std::vector<data::Variable> elements;
    data::Sequence cursor(collection.elements());
    while (cursor.next()) {
        elements.emplace_back();
        cursor.current(elements.back());
    }
    return elements;
}

}  // namespace

Set::Set(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Collection(specification, dataStore) {}

Set::~Set() = default;

const char* Set::typeName() const { return "vela::data_adaptor::Set"; }

int Set::compare(const Adaptor& other) const { return compareElementwise(other); }

std::vector<data::Variable> Set::elementsToCopy(const Adaptor& other) const {
    if (!isListOrSet(other.specification(true))) reportIncompatible(other);
    const Collection& source = requireCollection(other);
    const data::DataSpecification* theirElement = source.elementSpecification();
    const data::DataSpecification* myElement = elementSpecification();
    if (theirElement != nullptr && myElement != nullptr && !theirElement->isCompatibleWith(*myElement, false))
        reportIncompatible(other);
    return drain(const_cast<Collection&>(source));
}

void Set::setEqualTo(const Adaptor& other) {
    if (&other == this) return;
    const std::vector<data::Variable> incoming = elementsToCopy(other);
    // The interface offers no way to build a set aside, so the old elements
    // are held and put back should a copy fail half way.
    const std::vector<data::Variable> previous = drain(*this);
    clear();
    try {
        for (const data::Variable& element : incoming) add(element);
    } catch (...) {
        clear();
        for (const data::Variable& element : previous) add(element);
        throw;
    }
}

}  // namespace data_adaptor
}  // namespace vela
