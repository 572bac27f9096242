/*
 * Steps an index through a list, with position_ at -1 until the first next(). Both next() and
 * current() call refresh() first, so their bounds checks use an up-to-date size. valid_ records
 * whether the last step landed on an element.
 */
#include "vela/data_adaptor/ListSequence.h"

#include "vela/data/DataSpecification.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/SequenceSpecification.h"

namespace vela {
namespace data_adaptor {

ListSequence::ListSequence(List* list)
    : Sequence(nullptr, nullptr),
      list_(list),
      ownSpec_(details::sequenceSpecificationOf(list != nullptr ? list->elementSpecification() : nullptr)),
      position_(-1),
      count_(-1),
      version_(-1),
      valid_(false) {
    // The base starts with a null specification because ownSpec_ is built only after it.
    setSpecification(ownSpec_.get());
}

ListSequence::~ListSequence() = default;

void ListSequence::refresh() const {
    List* list = list_.adaptor();
    if (list->openForSequencing(version_) || count_ < 0) count_ = static_cast<long long>(list_.size());
}

bool ListSequence::next() {
    refresh();
    // position_ stays on the last index at the end: with 3 elements it stops at 2, and growth to 4
    // lets the next call reach 3.
    if (count_ != 0 && position_ < count_ - 1) {
        ++position_;
        valid_ = true;
        return true;
    }
    valid_ = false;
    return false;
}

void ListSequence::current(data::Variable& out) const {
    refresh();
    if (valid_ && position_ >= 0 && position_ < count_) {
        list_.elementAt(static_cast<unsigned long long>(position_), out);
        return;
    }
    out.clear();
}

void ListSequence::reset() {
    position_ = -1;
    valid_ = false;
}

}  // namespace data_adaptor
}  // namespace vela
