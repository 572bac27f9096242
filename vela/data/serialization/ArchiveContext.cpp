/*
 * Keeps the state of each archive in a helper that Boost creates on first request and destroys
 * with the archive. The stream must be attached before the first item that needs it. Class handles
 * enter through keep when writing and adopt when reading, and stay at fixed addresses until the
 * archive closes.
 */
#include "vela/data/serialization/ArchiveContext.h"

#include "vela/data/DataError.h"
#include "vela/data/serialization/SerializeVariable.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {
// Boost finds a helper by an address of the caller's choosing.
char writeKey;
// Only the address of each key counts; the characters are not read or written.
char readKey;
}  // namespace

Class* ArchiveWriteContext::keep(const Class& objectClass) {
    const void* adaptor = static_cast<const Accessor&>(objectClass).adaptor();
    if (adaptor != nullptr) {
        auto found = classByAdaptor.find(adaptor);
        if (found != classByAdaptor.end()) return found->second;
    }
    // A deque leaves its earlier elements in place when it grows at the end, which the pointers in
    // the map and Boost's address tracking need; a vector could move them.
    classes.push_back(objectClass);
    Class* kept = &classes.back();
    if (adaptor != nullptr) {
        keys.emplace_back(static_cast<const Accessor&>(objectClass));
        classByAdaptor.emplace(adaptor, kept);
    }
    return kept;
}

void ArchiveReadContext::adopt(Class* loaded) {
    // Two owners of one handle would delete it twice, so a pointer already owned is left alone.
    if (loaded == nullptr || owned.count(loaded) != 0) return;
    classes.emplace_back(loaded);
    owned.insert(loaded);
}

ArchiveWriteContext& writeContext(boost::archive::text_oarchive& archive) {
    return archive.template get_helper<ArchiveWriteContext>(&writeKey);
}

ArchiveReadContext& readContext(boost::archive::text_iarchive& archive) {
    return archive.template get_helper<ArchiveReadContext>(&readKey);
}

std::ostream& outputStream(boost::archive::text_oarchive& archive) {
    std::ostream* stream = writeContext(archive).stream;
    if (stream == nullptr) report(DataError::InvalidArgument, "Archive without its stream", "archive");
    return *stream;
}

std::istream& inputStream(boost::archive::text_iarchive& archive) {
    std::istream* stream = readContext(archive).stream;
    if (stream == nullptr) report(DataError::InvalidArgument, "Archive without its stream", "archive");
    return *stream;
}

NestingLevel::NestingLevel(int& depth) : depth_(depth) {
    // Tested before the count goes up, because the destructor does not run for a constructor that
    // throws. Depths 0 to 99 pass, so the 101st level is refused.
    if (depth_ >= MaxArchiveNesting)
        report(DataError::InvalidArgument, "Values nest deeper than the 100 levels an archive may hold", "value");
    ++depth_;
}

}  // namespace detail

void attachArchiveStream(boost::archive::text_oarchive& archive, std::ostream& stream) {
    detail::writeContext(archive).stream = &stream;
}

void attachArchiveStream(boost::archive::text_iarchive& archive, std::istream& stream) {
    detail::readContext(archive).stream = &stream;
}

}  // namespace serialization
}  // namespace data
}  // namespace vela
