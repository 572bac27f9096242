// The adaptor interface of sets: collections of unique elements.
//
// This class gives every store the comparison and the copy; a store
// implements adding, removing and finding elements and the sequence over
// them.
#pragma once

#include <vector>

#include "vela/data/Variable.h"
#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

class VELA_API Set : public Collection {
public:
    ~Set() override;

    // The larger set orders after; sets of one size order by their first
    // pair of unequal elements (details::compareAsElements), walked in the
    // sets' own order. `other` that is not a collection reports
    // DataError::IncompatibleValue.
    int compare(const Adaptor& other) const override;

    // Makes this set hold the elements of `other`, a list or a set whose
    // element specification is compatible with this set's (a list of
    // [1, 1, 2] gives a set of two elements). Anything else reports
    // DataError::IncompatibleValue with `other`'s specification text and this
    // set's, and leaves the set unchanged. A set set equal to itself is
    // unchanged. An element the set refuses reports what add reports and
    // leaves the set with its old elements: this default puts them back
    // after the failed copy; a store that can build the new contents aside
    // overrides it to swap them in only once all went in.
    void setEqualTo(const Adaptor& other) override;

    // True when `value` was not there before.
    virtual bool add(const data::Variable& value) = 0;

    // True when `value` was there.
    virtual bool remove(const data::Variable& value) = 0;

    virtual bool contains(const data::Variable& value) const = 0;

protected:
    Set(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    // The elements setEqualTo(other) adds, read and checked as setEqualTo
    // says before anything changes.
    std::vector<data::Variable> elementsToCopy(const Adaptor& other) const;

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
