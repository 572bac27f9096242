/*
 * Gives indexed access to a list by forwarding to its data_adaptor::List. Calls that add values
 * fetch the adaptor once, let it validate the value and then hand the value over; element reads
 * bind a Variable to the stored element. The packed forms pass the store's refusal back, so that
 * the templates in the header can go one by one.
 */
#include "vela/data/accessors/List.h"

#include "vela/data/DataVisitor.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data_adaptor/List.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "List";
}

List::List() = default;
List::List(data_adaptor::List* adaptor) : Collection(adaptor) {}
List::List(const List& other) = default;
List::List(List&& other) : Collection(other) {}
List& List::operator=(const List& other) = default;
List& List::operator=(List&& other) { return *this = static_cast<const List&>(other); }
List::~List() = default;

data_adaptor::List* List::adaptor() const {
    return static_cast<data_adaptor::List*>(requireAdaptor(kHandleName));
}

void List::elementAt(unsigned long long index, Variable& out) const { adaptor()->elementAt(index, out); }

namespace details {

// Relies on value_ being declared before borrowed_: members are built in declaration order, so the
// Variable exists by the time bindElement fills it.
ElementBinding::ElementBinding(const List& list, unsigned long long index)
    : borrowed_(list.adaptor()->bindElement(index, value_)) {}

ElementBinding::~ElementBinding() {
    // A borrowed binding took no counts, so it has to be dropped before value_'s own destructor
    // runs and treats it as a counted one.
    if (borrowed_) ValueAccess::Internals::dropBorrowed(value_);
}

}  // namespace details

Variable List::operator[](unsigned long long index) {
    Variable element;
    adaptor()->elementAt(index, element);
    return element;
}

unsigned long long List::capacity() const { return adaptor()->capacity(); }

unsigned long long List::fixedCapacity() const { return adaptor()->fixedCapacity(); }

unsigned long long List::fixedSize() const { return adaptor()->fixedSize(); }

void List::reserve(unsigned long long count) { adaptor()->reserve(count); }

void List::insert(unsigned long long index, const Variable& value) {
    data_adaptor::List* list = adaptor();
    list->validateValue(value);
    list->insert(index, value);
}

void List::remove(unsigned long long index) { adaptor()->remove(index); }

bool List::appendPacked(const Variable& first, const void* values, std::size_t count) {
    data_adaptor::List* list = adaptor();
    // Every value has the specification of the first: one check stands for
    // the check of each append.
    list->validateValue(first);
    // On false, appendValues appends all the values again one by one, so a store may answer false
    // only when it has appended none of them.
    return list->appendPacked(first.specification(), values, count);
}

const void* List::packedElements(const DataSpecification* layout, unsigned long long first, std::size_t count) const {
    // The address points at the store's own elements and is only borrowed; readValues copies from
    // it at once, 12 bytes for three 4-byte ints.
    return adaptor()->packedElements(layout, first, count);
}

// A bare integer picks the index overload: remove(5) drops the sixth element, while removing the
// value 5 takes a Variable.
void List::remove(const Variable& value) { adaptor()->remove(value); }

void List::append(const Variable& value) {
    data_adaptor::List* list = adaptor();
    list->validateValue(value);
    list->append(value);
}

void List::accept(DataVisitor& visitor) {
    data_adaptor::List* list = adaptor();
    if (!visitor.visitStart(*this)) return;
    // Elements appended by the visitor are not visited, and if it removes some, a later index
    // falls outside the list and elementAt reports it.
    const unsigned long long count = list->size();
    for (unsigned long long index = 0; index < count; ++index) {
        // A fresh Variable each time: one already bound would take the next
        // element's value instead of being bound to it.
        Variable element;
        list->elementAt(index, element);
        if (!visitor.visitMiddle(*this, element)) break;
    }
    visitor.visitEnd(*this);
}

}  // namespace data
}  // namespace vela
