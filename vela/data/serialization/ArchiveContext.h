// What one text archive of Variables keeps while it is written or read.
//
// Boost keeps helpers with each archive and destroys them with it; the
// writer and the reader keep theirs there, so nothing outlives the archive
// and two archives never share anything:
//  - the stream the archive was opened on, for the raw text of the text
//    layouts and for the texts, numbers and class identifiers that the
//    reader checks before it trusts them;
//  - on the writing side every class handle saved through a pointer: Boost
//    recognises a class it has written before by the handle's address, so
//    each class written gets a handle of its own that stays alive, at the
//    same address, until the archive is closed (a handle on the stack
//    reused for the next object would make that object read back with the
//    class of the one before);
//  - on the reading side the class handles that Boost created, which the
//    archive releases when it closes;
//  - the nesting depth, bounded on both sides so that neither a deep value
//    nor a hostile archive can exhaust the stack.
//
// Internal to the library.
#pragma once

#include <deque>
#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

// How deep Variables and specification records may nest in one archive.
constexpr int MaxArchiveNesting = 100;

struct ArchiveWriteContext {
    std::ostream* stream = nullptr;
    std::deque<Class> classes;
    std::unordered_map<const void*, Class*> classByAdaptor;
    // The adaptors the map is keyed by, held so that none of their addresses
    // can be reused while the archive is open (a kept handle that was
    // looked up lazily gives its stand-in up once it finds its class).
    std::deque<Accessor> keys;
    int depth = 0;

    // The handle to save for `objectClass`: one per class adaptor, kept until
    // the archive closes (an empty class gets a handle of its own each time).
    Class* keep(const Class& objectClass);
};

struct ArchiveReadContext {
    std::istream* stream = nullptr;
    std::vector<std::unique_ptr<Class>> classes;
    // The same handles, to tell a class read by reference from a new one
    // at once: an archive may hold a new class object for every object.
    std::unordered_set<const Class*> owned;
    // An error met while Boost was loading a class it had just created: it
    // is raised again once the class is owned here, so nothing leaks.
    std::exception_ptr classError;
    // The class number of the class Boost loaded last (0 when it loaded none
    // of its own: a class read by reference).
    unsigned lastClassNumber = 0;
    int depth = 0;

    // Takes ownership of a class Boost created (the same pointer again, for
    // a class read by reference, is kept once).
    void adopt(Class* loaded);
};

ArchiveWriteContext& writeContext(boost::archive::text_oarchive& archive);
ArchiveReadContext& readContext(boost::archive::text_iarchive& archive);

// The attached stream; DataError::InvalidArgument when none was attached.
std::ostream& outputStream(boost::archive::text_oarchive& archive);
std::istream& inputStream(boost::archive::text_iarchive& archive);

// Counts one level of nesting for as long as it lives. Beyond
// MaxArchiveNesting, reports DataError::InvalidArgument.
class NestingLevel {
public:
    explicit NestingLevel(int& depth);
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
