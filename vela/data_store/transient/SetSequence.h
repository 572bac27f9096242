// The sequence over a transient set, in ascending order.
//
// TransientSet::elements() hands one out. Each element comes as a Variable
// bound to a copy of it, so that writing through the Variable cannot break
// the order of the set. A set that changes after the walk has started ends
// the walk: next() answers false and current() gives a null Variable until
// reset(), so the cursor never stands on an element that was removed, and a
// loop that changes the set on every step still ends. Changes made before
// the first next() are simply seen. The sequence keeps the set alive; it
// belongs to no data store.
//
// Internal to the library.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/accessors/Set.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/transient/TransientSet.h"

namespace vela {
namespace data_store {
namespace transient {

template <class V>
class SetSequence final : public data_adaptor::Sequence {
public:
    explicit SetSequence(TransientSet<V>* set);
    ~SetSequence() override;

    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    // Whether the set changed since the walk started; a change ends it.
    bool stillValid() const;

    data::Set set_;
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    typename TransientSet<V>::Elements::const_iterator position_;
    mutable int version_;
    bool started_;
    mutable bool ended_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
