/*
 * Defines the four settings, which start as the compact layout with identifiers written and no
 * indentation.
 */
#include "vela/data/serialization/ArchiveSettings.h"

namespace vela {
namespace data {
namespace serialization {

bool ArchiveSettings::omitIdentifiers = false;
bool ArchiveSettings::brief = false;
bool ArchiveSettings::pretty = false;
int ArchiveSettings::indent = 0;

}  // namespace serialization
}  // namespace data
}  // namespace vela
