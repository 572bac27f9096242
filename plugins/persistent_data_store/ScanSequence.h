// A scan over the objects of one class in the stand-in persistent store.
//
// It yields, in the order they were made, the objects of the class of that
// name (not those of its subclasses) that the store holds, each as an Object
// value. The objects to walk are the ones held when the scan is made or
// reset; one deleted or destroyed since is passed over.
#pragma once

#include <string>
#include <vector>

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

    std::string className_;
    std::vector<kaId> objects_;
    int position_;
    bool onElement_;
};

}  // namespace persistent_data_store
}  // namespace vela
