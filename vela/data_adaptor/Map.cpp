#include "vela/data_adaptor/Map.h"

#include <utility>
#include <vector>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Sequence.h"

namespace vela {
namespace data_adaptor {

namespace {

const Map& requireMap(const Map& self, const Adaptor& other) {
    const auto* map = dynamic_cast<const Map*>(&other);
    if (map == nullptr) {
        const data::DataSpecification* theirs = other.specification(true);
        const data::DataSpecification* mine = self.specification(true);
        data::report(data::DataError::IncompatibleValue, theirs != nullptr ? theirs->toString() : "",
                     mine != nullptr ? mine->toString() : "");
    }
    return *map;
}

}  // namespace

Map::Map(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Collection(specification, dataStore) {}

Map::~Map() = default;

const char* Map::typeName() const { return "vela::data_adaptor::Map"; }

data::DataSpecification* Map::keySpecification() const {
    const data::DataSpecification* spec = specification(true);
    if (spec == nullptr) return nullptr;
    const auto* facet = dynamic_cast<const data::MapFacet*>(spec->facet());
    return facet != nullptr ? facet->keySpecification() : nullptr;
}

void Map::validateKey(const data::Variable& key) const {
    if (key.isNull()) data::report(data::DataError::NullValue);
    const data::DataSpecification* keySpec = keySpecification();
    if (keySpec == nullptr || key.specification()->isCompatibleWith(*keySpec, false)) return;
    // A map keyed by references takes the identifiers they hold as keys.
    if (keySpec->logicalType() == data::LogicalType::Reference) {
        const auto* facet = dynamic_cast<const data::ReferenceFacet*>(keySpec->facet());
        const data::DataSpecification* identifier = facet != nullptr ? facet->identifierSpecification() : nullptr;
        if (identifier != nullptr && key.specification()->isCompatibleWith(*identifier, false)) return;
    }
    data::report(data::DataError::IncompatibleValue, key.specification()->toString(), keySpec->toString());
}

int Map::compare(const Adaptor& other) const {
    const Map& theirs = requireMap(*this, other);
    if (&theirs == this) return 0;
    const unsigned long long mySize = size();
    const unsigned long long theirSize = theirs.size();
    if (mySize != theirSize) return mySize < theirSize ? -1 : 1;
    data::Sequence keys(const_cast<Map*>(this)->keys());
    while (keys.next()) {
        const data::Variable key = keys.current();
        data::Variable mine;
        data::Variable others;
        getValue(key, mine);
        theirs.getValue(key, others);
        const int order = mine.compare(others);
        if (order != 0) return order;
    }
    return 0;
}

void Map::setEqualTo(const Adaptor& other) {
    if (&other == this) return;
    const data::DataSpecification* theirs = other.specification(true);
    const data::DataSpecification* mine = specification(true);
    if (theirs == nullptr || mine == nullptr || !theirs->isCompatibleWith(*mine, false)) reportIncompatible(other);
    const Map& source = requireMap(*this, other);
    std::vector<std::pair<data::Variable, data::Variable>> entries;
    data::Sequence keys(const_cast<Map&>(source).keys());
    while (keys.next()) {
        entries.emplace_back();
        keys.current(entries.back().first);
        source.getValue(entries.back().first, entries.back().second);
    }
    clear();
    for (const auto& entry : entries) add(entry.first, entry.second);
}

}  // namespace data_adaptor
}  // namespace vela
