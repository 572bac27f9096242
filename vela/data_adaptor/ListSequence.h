// The sequence over a list, by index.
//
// List::elements() hands one out. Its cursor is an index, and the list's
// size is read again whenever the list reports a change (openForSequencing),
// so a list that grows during the walk is walked to its new end and one that
// shrinks ends early. Each element is handed out as the list's elementAt
// gives it, bound to the list's storage. The sequence keeps the list alive;
// it belongs to no data store and is deleted when its last reference goes.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/accessors/List.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {

class List;

class VELA_API ListSequence : public Sequence {
public:
    // Walks `list` (null gives a sequence whose every step reports
    // DataError::NullAdaptor with "List"). The sequence's specification is a
    // Sequence of the list's element specification, or of the standard All
    // specification when the list names none.
    explicit ListSequence(List* list);
    ~ListSequence() override;

    // The element at the cursor, bound to the list's storage; a null Variable
    // before the first next(), after the last, or when the list has shrunk
    // below the cursor.
    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    // Re-reads the size when the list reports a change, or when it was never
    // read (a store without change detection reports none).
    void refresh() const;

    data::List list_;
    boost::intrusive_ptr<data::DataSpecification> ownSpec_;
    // 64-bit, so that no list size overflows the cursor.
    long long position_;
    mutable long long count_;
    mutable int version_;
    bool valid_;
};

}  // namespace data_adaptor
}  // namespace vela
