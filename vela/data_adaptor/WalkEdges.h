// The edges of a walk as they stand at one moment.
//
// Appending the edges of a walk walks that walk's edge sequence; when the
// walk being appended to is the same walk, the sequence would go on finding
// the edges just added. Taking the edges first, then appending them, ends.
// Internal to the library.
#pragma once

#include <vector>

#include "vela/data/accessors/Edge.h"

namespace vela {
namespace data_adaptor {

class Walk;

namespace details {

// Handles on `walk`'s edges in walk order, read through its edges()
// sequence. An element that holds no edge reports DataError::NullAdaptor
// with "Edge".
std::vector<data::Edge> edgesOf(const Walk& walk);

}  // namespace details
}  // namespace data_adaptor
}  // namespace vela
