/*
 * Forwards keyed operations to a data_adaptor::Map, which first validates the keys and, in add,
 * the value. The richer calls build on the simple ones: put tries add and falls back to assigning
 * through a bound Variable, and at turns the null result of getValue into a report. Visiting walks
 * the keys and the values as two sequences in step.
 */
#include "vela/data/accessors/Map.h"

#include "vela/data/DataError.h"
#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Sequence.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Map";
}

Map::Map() = default;
Map::Map(data_adaptor::Map* adaptor) : Collection(adaptor) {}
Map::Map(const Map& other) = default;
Map::Map(Map&& other) : Collection(other) {}
Map& Map::operator=(const Map& other) = default;
Map& Map::operator=(Map&& other) { return *this = static_cast<const Map&>(other); }
Map::~Map() = default;

data_adaptor::Map* Map::adaptor() const { return static_cast<data_adaptor::Map*>(requireAdaptor(kHandleName)); }

bool Map::add(const Variable& key, const Variable& value) {
    data_adaptor::Map* map = adaptor();
    map->validateKey(key);
    map->validateValue(value);
    return map->add(key, value);
}

bool Map::remove(const Variable& key) {
    data_adaptor::Map* map = adaptor();
    map->validateKey(key);
    return map->remove(key);
}

bool Map::containsKey(const Variable& key) const {
    const data_adaptor::Map* map = adaptor();
    // A key of the wrong type is reported here rather than answered with false.
    map->validateKey(key);
    return map->containsKey(key);
}

Variable Map::getValue(const Variable& key) {
    Variable value;
    getValue(key, value);
    return value;
}

void Map::getValue(const Variable& key, Variable& out) const {
    const data_adaptor::Map* map = adaptor();
    map->validateKey(key);
    map->getValue(key, out);
}

Variable Map::operator[](const Variable& key) {
    data_adaptor::Map* map = adaptor();
    map->validateKey(key);
    // A null Variable asks the store for the stored value itself.
    Variable value;
    // Even a plain read through this operator can add an entry; use getValue or at where the map
    // must stay unchanged.
    map->valueFor(key, value);
    return value;
}

Sequence Map::keys() { return Sequence(adaptor()->keys()); }

void Map::put(const Variable& key, const Variable& value) {
    // With 10 already mapped to 2.5, put(10, 3.0) gets false here and goes on to overwrite the
    // 2.5; for a new key, add has done all the work.
    if (add(key, value)) return;
    // The key was there: its value, bound to the map, takes the new one.
    Variable stored;
    getValue(key, stored);
    stored = value;
}

Variable Map::at(const Variable& key) const {
    Variable value;
    getValue(key, value);
    if (value.isNull()) report(DataError::InvalidArgument, "No value is stored under this key", "key");
    return value;
}

void Map::accept(DataVisitor& visitor) {
    // Fetched before visitStart, so that an empty handle is reported before the visitor hears of
    // the map.
    data_adaptor::Map* map = adaptor();
    if (!visitor.visitStart(*this)) return;
    Sequence keys(map->keys());
    Sequence values(map->elements());
    // Each round advances both sequences once, so the third key meets the third value; this
    // pairing holds only while both walk in the same order.
    while (keys.next() && values.next()) {
        Variable key;
        // Declared inside the loop because a value still bound to the previous entry would write
        // the next value into that entry.
        Variable value;
        keys.current(key);
        values.current(value);
        if (!visitor.visitMiddle(*this, key, value)) break;
    }
    visitor.visitEnd(*this);
}

}  // namespace data
}  // namespace vela
