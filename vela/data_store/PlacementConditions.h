// Where a persistent store should place a new object.
//
// Placement conditions belong to the persistent store: the data layer only
// hands their address through from createPersistentObject to the store's
// createObject, and a store is free to ignore them. The one condition known
// here is the object next to which the new one should be kept, by
// identifier; the null identifier asks for nothing.
#pragma once

#include "vela/platform/KaId.h"

namespace placement {

class Conditions {
public:
    Conditions() = default;
    explicit Conditions(const kaId& nearObject) : nearObject_(nearObject) {}

    // The object next to which the new one should be placed; null for none.
    const kaId& nearObject() const { return nearObject_; }

private:
    kaId nearObject_;
};

}  // namespace placement
