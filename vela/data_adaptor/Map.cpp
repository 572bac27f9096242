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

// The keys of `map` with their values, in its key order: elements() walks
// the values in the order in which keys() walks the keys.
std::vector<std::pair<data::Variable, data::Variable>> entriesOf(const Map& map) {
    std::vector<std::pair<data::Variable, data::Variable>> entries;
    data::Sequence keys(const_cast<Map&>(map).keys());
    data::Sequence values(const_cast<Map&>(map).elements());
    while (keys.next() && values.next()) {
        entries.emplace_back();
        keys.current(entries.back().first);
        values.current(entries.back().second);
    }
    return entries;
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

namespace {

// The first non-zero order of the elements of `mine` and `theirs`, walked
// together; 0 when all pairs are equal. Both walks are as long: the maps
// are of one size.
int compareWalks(data::Sequence left, data::Sequence right) {
    while (left.next() && right.next()) {
        const int order = details::compareAsElements(left.current(), right.current());
        if (order != 0) return order;
    }
    return 0;
}

}  // namespace

int Map::compare(const Adaptor& other) const {
    const Map& theirs = requireMap(*this, other);
    if (&theirs == this) return 0;
    const unsigned long long mySize = size();
    const unsigned long long theirSize = theirs.size();
    if (mySize != theirSize) return mySize < theirSize ? -1 : 1;
    // Walking creates cursors, which changes neither map.
    Map& self = const_cast<Map&>(*this);
    Map& others = const_cast<Map&>(theirs);
    const int byKeys = compareWalks(data::Sequence(self.keys()), data::Sequence(others.keys()));
    if (byKeys != 0) return byKeys;
    return compareWalks(data::Sequence(self.elements()), data::Sequence(others.elements()));
}

Map::KeyValuePairs Map::entriesToCopy(const Adaptor& other) const {
    const data::DataSpecification* theirs = other.specification(true);
    const data::DataSpecification* mine = specification(true);
    if (theirs == nullptr || mine == nullptr || !theirs->isCompatibleWith(*mine, false)) reportIncompatible(other);
    return entriesOf(requireMap(*this, other));
}

void Map::setEqualTo(const Adaptor& other) {
    if (&other == this) return;
    const KeyValuePairs incoming = entriesToCopy(other);
    // The interface offers no way to build a map aside, so the old entries
    // are held and put back should a copy fail half way.
    const KeyValuePairs previous = entriesOf(*this);
    clear();
    try {
        for (const auto& entry : incoming) add(entry.first, entry.second);
    } catch (...) {
        clear();
        for (const auto& entry : previous) add(entry.first, entry.second);
        throw;
    }
}

}  // namespace data_adaptor
}  // namespace vela
