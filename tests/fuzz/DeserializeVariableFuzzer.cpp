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
//
// Two classes are activated first, so that archives of objects, classes
// and attributes find what they name: the transient provider numbers them
// 4026531840 ("fuzz.Plain": a, b, s) and 4026531841 ("fuzz.Holder": an
// embedded Plain, a reference to Plain, a list of Int32), the numbers the
// hand-written seeds in corpus/ use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <boost/archive/archive_exception.hpp>

#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/Variable.h"
#include "vela/data/serialization/SerializeVariable.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace vela::data;
    auto activate = [](ClassBuilder& builder) {
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(builder.build());
    };
    ClassBuilder plain("fuzz.Plain");
    plain.addAttribute("a", SpecificationForBase<int>::get());
    plain.addAttribute("b", SpecificationForBase<double>::get());
    plain.addAttribute("s", DataSpecificationBuilder<16>()
                                .setEncoding(StringEncoding::Utf8)
                                .setStorage(StringStorage::Variable)
                                .build(DataSpecificationLevel::Access));
    activate(plain);
    ClassBuilder holder("fuzz.Holder");
    holder.addAttribute("e", DataSpecificationBuilder<8192>().setClass("fuzz.Plain").build(DataSpecificationLevel::Access));
    holder.addAttribute(
        "r", DataSpecificationBuilder<4096>().setReferencedClass("fuzz.Plain").build(DataSpecificationLevel::Access));
    holder.addAttribute("l", DataSpecificationBuilder<16384>()
                                 .setElementSpecification(SpecificationForBase<int>::get())
                                 .build(DataSpecificationLevel::Access));
    activate(holder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vela::data::Variable value;
    if (!readArchive(std::string(reinterpret_cast<const char*>(data), size), value) || value.isNull()) return 0;
    vela::data::Variable copy = writtenAndRead(value);
    if (copy.isNull()) return 0;
    vela::data::Variable second = writtenAndRead(copy);
    if (second.isNull() || copy.compare(second) != 0) std::abort();
    return 0;
}
