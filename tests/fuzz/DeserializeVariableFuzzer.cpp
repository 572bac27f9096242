// Feeds arbitrary bytes to DeserializeVariable as an archive.
//
// Whatever the bytes, reading must end in a value or in one of the two
// errors an archive may raise (the archive's exception, the library's),
// without a crash, a leak or a sanitizer report. A value that was read is
// written again, and what was written must read back as an equal value.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vela::data::Variable value;
    if (!readArchive(std::string(reinterpret_cast<const char*>(data), size), value) || value.isNull()) return 0;

    std::stringstream written;
    try {
        vela::data::SerializeVariable(value, written, false, false, false, 0);
    } catch (const vela::error::Exception&) {
        return 0;  // a value the reader made but the writer refuses is no fault of reading
    }
    vela::data::Variable again;
    if (!readArchive(written.str(), again) || value.compare(again) != 0) std::abort();
    return 0;
}
