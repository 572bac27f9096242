// The sequences over a transient map: its keys, or its values, in ascending
// key order.
//
// TransientMap::keys() and elements() hand them out. A key comes as a
// Variable bound to a copy of it, so that writing through the Variable
// cannot break the order of the map; a value comes bound to the stored
// value, so that writing through it stores into the map. current() before
// the first next() gives a null Variable. A map that changes (a key added or
// removed, the map cleared) after the walk has started ends the walk:
// next() answers false and current() gives a null Variable until reset(),
// so the cursor never stands on a removed entry. The sequence keeps the map
// alive; it belongs to no data store.
//
// Internal to the library.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/accessors/Map.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/transient/TransientMap.h"

namespace vela {
namespace data_store {
namespace transient {

// Which side of the entries a map sequence walks.
enum class MapSide { Keys, Values };

template <class K, class V>
class MapSequence final : public data_adaptor::Sequence {
public:
    MapSequence(TransientMap<K, V>* map, MapSide side);
    ~MapSequence() override;

    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    // Whether the map changed since the walk started; a change ends it.
    bool stillValid() const;

    data::Map map_;
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    typename TransientMap<K, V>::Entries::const_iterator position_;
    MapSide side_;
    mutable int version_;
    bool started_;
    mutable bool ended_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
