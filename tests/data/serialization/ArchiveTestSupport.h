// Writing Variables into text archives and reading them back, for the tests
// of the archive layouts, round trips, hostile archives and specification
// records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <boost/archive/archive_exception.hpp>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/data/serialization/SerializeVariable.h"

namespace archive_test {

using namespace object_test;
using vela::data::Variable;

// With VELA_ARCHIVE_CORPUS naming a folder, every compact archive the
// tests write is kept there, one file each, named by its text's hash: the
// seeds of the archive reader's fuzz target (tests/fuzz/corpus).
inline void keepForCorpus(const std::string& text) {
    const char* folder = std::getenv("VELA_ARCHIVE_CORPUS");
    if (folder == nullptr || *folder == '\0') return;
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx", static_cast<unsigned long long>(hash));
    std::ofstream(std::string(folder) + name, std::ios::binary) << text;
}

// The whole archive text of `value` as SerializeVariable writes it.
inline std::string archived(Variable value, bool omitIdentifiers = false, bool brief = false, bool pretty = false,
                            int indent = 0) {
    std::stringstream text;
    vela::data::SerializeVariable(value, text, omitIdentifiers, brief, pretty, indent);
    if (!brief && !pretty) keepForCorpus(text.str());
    return text.str();
}

// Reads `text` into `into` as DeserializeVariable does.
inline void readInto(const std::string& text, Variable& into, bool omitIdentifiers = false) {
    std::stringstream stream(text);
    vela::data::DeserializeVariable(stream, into, omitIdentifiers, 0);
}

// A Variable designating the value behind `handle`.
inline Variable holding(const vela::data::Accessor& handle) {
    Variable v;
    Access::setVariable(v, nullptr, nullptr, handle.adaptor());
    return v;
}

inline Variable readBack(const std::string& text, bool omitIdentifiers = false) {
    Variable value;
    readInto(text, value, omitIdentifiers);
    return value;
}

// What reading `text` into a Variable raises: "archive: <what>" for the
// archive's own exception, "<number>: <message>" for the library's, or "no
// error".
inline std::string readFailure(const std::string& text, Variable& into) {
    try {
        readInto(text, into);
    } catch (const boost::archive::archive_exception& e) {
        return std::string("archive: ") + e.what();
    } catch (const vela::error::Exception& e) {
        return std::to_string(e.error()->number()) + ": " + e.what();
    }
    return "no error";
}

}  // namespace archive_test
