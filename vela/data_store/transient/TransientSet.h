// The sets of the transient store.
//
// TransientSet<BasicValue> keeps elements of a Basic type,
// TransientSet<AccessorValue> elements of every other type; the transient
// factory picks one from the set's element specification. Elements sit in
// an ordered tree, ascending in the collection order (Variable::compare, a
// NaN after every number and equal only to a NaN), so add, remove and
// contains cost a logarithmic time. Every value that goes in, or is looked
// for, is first converted into the element type (a Basic value) or
// deep-copied (any other), so a set of 16-bit integers treats a 32-bit 5 as
// its element 5. Adding that inserted, removing that removed and clearing
// count up the modification number that the set's sequences observe.
//
// Internal to the library: clients reach sets through vela::data::Set.
#pragma once

#include <set>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Set.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/ValueOrder.h"

namespace vela {
namespace data_store {
namespace transient {

template <class V>
class TransientSet final : public data_adaptor::Set {
public:
    using Element = typename OrderedStorage<V>::type;
    using Order = typename SetOrder<Element>::type;
    using Elements = std::set<Element, Order>;

    // An empty set of `spec`, whose SetFacet gives the element specification.
    TransientSet(data::DataSpecification* spec, const DataStoreAdaptor* store);
    ~TransientSet() override;

    bool openForSequencing(int& version) override;

    // The transient store keeps no separate storage: false, false and true.
    bool createCollection() override;
    bool deleteCollection() override;
    bool exists() const override;

    bool empty() const override;
    unsigned long long size() const override;
    void clear() override;

    // A new SetSequence, ascending.
    data_adaptor::Sequence* elements() override;

    // As data_adaptor::Set, with the new elements converted into a set of
    // their own that replaces this set's only once every one went in: an
    // element that does not convert reports what add reports and leaves the
    // set unchanged.
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    // Each converts `value` into the element type first, with the errors of
    // Variable assignment (DataError::IncompatibleValue, the range errors of
    // narrowing, DataError::NullAdaptor with an empty name for a type the
    // store cannot hold). A set whose specification names no element type
    // reports DataError::MissingElementSpecification.
    bool add(const data::Variable& value) override;
    bool remove(const data::Variable& value) override;
    bool contains(const data::Variable& value) const override;

    // For the set's sequences.
    const Elements& container() const { return elements_; }
    data::DataSpecification* elementSpecification() const { return elementSpec_; }

private:
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    data::DataSpecification* elementSpec_;
    Elements elements_;
    unsigned int version_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
