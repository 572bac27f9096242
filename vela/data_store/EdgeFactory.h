// Creating edges and walks.
//
// Client code makes its edges and walks with these functions; each answers
// a handle on a new value of the transient store. An edge may link objects
// of any store:
//
//     Edge knows = createEdge(alice, knowsAttribute, Object(), bob);
//     Walk path = createWalk();
//     path.append(knows);
//
// None of them tells the object listeners.
#pragma once

#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Walk.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data {

// A new, empty transient walk.
VELA_API Walk createWalk();

// A new transient edge from `from` to `to` through `attribute`, with
// `edgeData` carrying data about the link; any part may be empty. The edge
// keeps the four parts alive; its label is the attribute's name.
VELA_API Edge createEdge(Object from, Attribute attribute, Object edgeData, Object to);

}  // namespace data
}  // namespace vela
