// A scan over the objects of one class in the persistent store.
//
// It yields, in the order they were made, the objects of the class of that
// name (not those of its subclasses) that the store holds, each as an Object
// value: first those in the store file, which it reads a batch at a time
// (so a scan holds a batch of objects, never the whole class; reading a
// batch at once saves the file's locks taken and given back for each row),
// then those in memory only, as held when the scan reaches them. The
// objects walked are those made before the scan was made or reset (later
// ones are seen after a reset). One deleted since its batch was read is
// passed over.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/platform/KaId.h"

namespace vela {
namespace persistent_data_store {

class PersistentDataStore;

class ScanSequence : public data_adaptor::Sequence {
public:
    ScanSequence(const PersistentDataStore* store, const char* className);
    ~ScanSequence() override;

    // Binds `out` to the current object, or makes it null before the first
    // next(), after the last, and when the object has gone meanwhile.
    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    const PersistentDataStore& store() const;

    // Reads the next batch of identifiers; false when there are none left.
    bool refill();

    std::string className_;
    std::vector<kaId> objects_;
    // The class of each of objects_ while they are the file's.
    std::vector<unsigned> classNumbers_;
    int position_;
    bool onElement_;
    // 0: reading the file's identifiers, 1: the objects in memory only,
    // 2: done.
    int phase_;
    kaId lastStored_;
    // The last identifiers issued when the scan was made or reset: objects
    // made later wait for the next reset.
    kaId storedLimit_;
    kaId memoryLimit_;
    bool limitsTaken_;
    // The current object while it is one of the file's.
    boost::intrusive_ptr<data_adaptor::Object> held_;
    // The batch's objects of the file, each let go of when the scan passes
    // it.
    std::vector<boost::intrusive_ptr<data_adaptor::Object>> batch_;
    // What reading each of them reported, raised when the scan reaches it.
    std::vector<std::exception_ptr> failures_;
};

}  // namespace persistent_data_store
}  // namespace vela
