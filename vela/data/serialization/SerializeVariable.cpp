/*
 * Saves and loads one Variable through a Boost text archive on the caller's stream, after setting
 * process-wide options that the archive code reads.
 */
#include "vela/data/serialization/SerializeVariable.h"

#include "vela/data/serialization/ArchiveSettings.h"

namespace vela {
namespace data {

bool SerializeVariable(Variable& v, std::stringstream& s, bool omitIdentifiers, bool brief, bool pretty, int indent) {
    // Set before the archive is used, and left in place afterwards.
    serialization::ArchiveSettings::omitIdentifiers = omitIdentifiers;
    serialization::ArchiveSettings::brief = brief;
    serialization::ArchiveSettings::pretty = pretty;
    serialization::ArchiveSettings::indent = indent;
    boost::archive::text_oarchive archive(s, boost::archive::no_header);
    serialization::attachArchiveStream(archive, s);
    const Variable& value = v;
    archive << value;
    return true;
}

bool DeserializeVariable(std::stringstream& s, Variable& v, bool omitIdentifiers, unsigned int) {
    serialization::ArchiveSettings::omitIdentifiers = omitIdentifiers;
    {
        // The inner scope destroys the archive before s.get() reads on from the same stream; an
        // exception while loading skips that read.
        boost::archive::text_iarchive archive(s, boost::archive::no_header);
        serialization::attachArchiveStream(archive, s);
        archive >> v;
    }
    // The line break the writing archive ends with.
    s.get();
    return true;
}

}  // namespace data
}  // namespace vela
