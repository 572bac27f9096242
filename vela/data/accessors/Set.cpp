/*
 * Passes set operations to the store's adaptor, checking values against the element specification
 * first, and walks the elements for a visitor through a cursor of their own.
 */
#include "vela/data/accessors/Set.h"

#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/Set.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Set";
}

Set::Set() = default;
Set::Set(data_adaptor::Set* adaptor) : Collection(adaptor) {}
Set::Set(const Set& other) = default;
Set::Set(Set&& other) : Collection(other) {}
Set& Set::operator=(const Set& other) = default;
Set& Set::operator=(Set&& other) { return *this = static_cast<const Set&>(other); }
Set::~Set() = default;

data_adaptor::Set* Set::adaptor() const { return static_cast<data_adaptor::Set*>(requireAdaptor(kHandleName)); }

bool Set::add(const Variable& value) {
    data_adaptor::Set* set = adaptor();
    // A value that does not fit is reported here, before the store is asked to change the set.
    set->validateValue(value);
    return set->add(value);
}

bool Set::remove(const Variable& value) {
    data_adaptor::Set* set = adaptor();
    set->validateValue(value);
    return set->remove(value);
}

bool Set::contains(const Variable& value) const {
    const data_adaptor::Set* set = adaptor();
    set->validateValue(value);
    return set->contains(value);
}

void Set::accept(DataVisitor& visitor) {
    // Taken before visitStart(), so an empty handle is reported before the visitor begins.
    data_adaptor::Set* set = adaptor();
    if (!visitor.visitStart(*this)) return;
    Sequence elements(set->elements());
    while (elements.next()) {
        Variable element;
        elements.current(element);
        // Ends only the loop: with elements 3, 5 and 7 and a refusal at 5, 7 is skipped but
        // visitEnd() still runs.
        if (!visitor.visitMiddle(*this, element)) break;
    }
    visitor.visitEnd(*this);
}

}  // namespace data
}  // namespace vela
