// The four process-wide settings that steer how Variables are written into
// text archives.
//
// `omitIdentifiers` leaves the identifiers of persistent objects and
// references out; `brief` and `pretty` choose one of the two text layouts
// meant for people (objects and collections as "{...}", or spread over lines
// with `indent` spaces of indentation); with both false the compact layout is
// written, the only one that reads back. SerializeVariable sets all four
// before it writes and DeserializeVariable sets `omitIdentifiers` before it
// reads (vela/data/serialization/SerializeVariable.h); they keep their values
// afterwards. The pretty layout adds 4 to `indent` while it writes the
// members of a container and takes it off again when the container is done.
//
// The settings are plain globals without a lock: one archive is written or
// read at a time per process. SerializeVariable and DeserializeVariable set
// them, so two threads must not write or read archives at the same time;
// an application that does so from several threads serialises the calls
// under a lock of its own.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {
namespace serialization {

struct VELA_API ArchiveSettings {
    static bool omitIdentifiers;
    static bool brief;
    static bool pretty;
    static int indent;

    // Neither brief nor pretty: the layout that reads back.
    static bool compact() { return !brief && !pretty; }
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
