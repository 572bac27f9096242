/*
 * Defines the collector base's defaulted special members; the base has no data, so copying
 * transfers nothing.
 */
#include "vela/edge_provider/EdgeCollector.h"

namespace vela {
namespace edge_provider {

EdgeCollector::EdgeCollector() = default;
EdgeCollector::EdgeCollector(const EdgeCollector&) = default;
EdgeCollector& EdgeCollector::operator=(const EdgeCollector&) = default;
EdgeCollector::~EdgeCollector() = default;

}  // namespace edge_provider
}  // namespace vela
