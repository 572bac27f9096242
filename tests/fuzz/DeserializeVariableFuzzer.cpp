// Feeds arbitrary bytes to DeserializeVariable as an archive.
//
// Whatever the bytes, reading must end in a value or in one of the two
// errors an archive may raise (the archive's exception, the library's),
// without a crash, a leak or a sanitizer report. A value that was read is
// written again, and what was written must read back. From then on writing
// and reading must change nothing: the copy read back, written and read
// once more, compares equal to itself. (The first copy may differ from the
// value first read: a reference to a transient object is not kept by an
// archive, so a collection element that was one comes back a null
// reference.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <boost/archive/archive_exception.hpp>

#include "vela/data/Variable.h"
#include "vela/data/serialization/SerializeVariable.h"
#include "vela/platform/Error.h"

namespace {

bool readArchive(const std::string& text, vela::data::Variable& value) {
    std::stringstream stream(text);
    try {
        vela::data::DeserializeVariable(stream, value, false, 0);
        return true;
    } catch (const boost::archive::archive_exception&) {
    } catch (const vela::error::Exception&) {
    }
    return false;
}

// The value written and read back; an empty Variable when the writer
// refuses it (a value the reader made but cannot be written is no fault of
// reading). What the writer wrote must read back.
vela::data::Variable writtenAndRead(vela::data::Variable& value) {
    std::stringstream written;
    try {
        vela::data::SerializeVariable(value, written, false, false, false, 0);
    } catch (const vela::error::Exception&) {
        return vela::data::Variable();
    }
    vela::data::Variable again;
    if (!readArchive(written.str(), again)) std::abort();
    return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vela::data::Variable value;
    if (!readArchive(std::string(reinterpret_cast<const char*>(data), size), value) || value.isNull()) return 0;
    vela::data::Variable copy = writtenAndRead(value);
    if (copy.isNull()) return 0;
    vela::data::Variable second = writtenAndRead(copy);
    if (second.isNull() || copy.compare(second) != 0) std::abort();
    return 0;
}
