// The adaptor interface of maps: unique keys, each with a value.
//
// A map's elements() walks its values in the order in which keys() walks its
// keys. This class gives every store the comparison, the copy and the check
// of keys; a store implements the rest.
#pragma once

#include <utility>
#include <vector>

#include "vela/data/Variable.h"
#include "vela/data_adaptor/Collection.h"

namespace vela {
namespace data_adaptor {

class VELA_API Map : public Collection {
public:
    ~Map() override;

    // A total order of maps, so that maps can be set elements and map keys:
    // the larger map orders after; maps of one size compare their keys, the
    // two keys() walked together, and then their values, the two elements()
    // walked together; the first pair that differs in the collection order
    // (details::compareAsElements) decides; 0 when both hold the same
    // entries. `other` that is not a map reports
    // DataError::IncompatibleValue.
    int compare(const Adaptor& other) const override;

    // Makes this map hold the entries of `other`, whose specification must be
    // compatible with this map's (else DataError::IncompatibleValue with
    // `other`'s text and this map's, and the map is unchanged). A map set
    // equal to itself is unchanged. An entry the map refuses reports what
    // add reports and leaves the map with its old entries: this default puts
    // them back after the failed copy; a store that can build the new
    // contents aside overrides it to swap them in only once all went in.
    void setEqualTo(const Adaptor& other) override;

    // True when `key` was new; an existing key keeps its value.
    virtual bool add(const data::Variable& key, const data::Variable& value) = 0;

    // True when `key` was there.
    virtual bool remove(const data::Variable& key) = 0;

    virtual bool containsKey(const data::Variable& key) const = 0;

    // Binds `out` to the value of `key`, or makes it a null Variable when the
    // key is absent.
    virtual void getValue(const data::Variable& key, data::Variable& out) const = 0;

    // The value slot of `key`, behind the handle's operator[]. Given a
    // `value` with a specification, stores a copy of it under `key`
    // (inserting the key when absent). Given a null Variable, inserts the
    // key with a new default value when it is absent and binds `value` to
    // the value stored under the key, so that writing through `value`
    // stores into the map.
    virtual void valueFor(const data::Variable& key, data::Variable& value) = 0;

    // A new sequence over the keys, without a reference for the caller.
    virtual Sequence* keys() = 0;

    // Whether `key` may be a key: a Variable without specification reports
    // DataError::NullValue. A key compatible with the facet's key
    // specification is accepted; so is, when the key specification is a
    // Reference with a facet, a key compatible with the reference's
    // identifier specification. Any other key reports
    // DataError::IncompatibleValue with its text and the key
    // specification's. A map without key specification accepts any key.
    void validateKey(const data::Variable& key) const;

    // The facet's key specification; null when there is none.
    data::DataSpecification* keySpecification() const;

protected:
    Map(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore);

    using KeyValuePairs = std::vector<std::pair<data::Variable, data::Variable>>;

    // The keys and values setEqualTo(other) adds, in `other`'s key order,
    // read and checked as setEqualTo says before anything changes.
    KeyValuePairs entriesToCopy(const Adaptor& other) const;

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
