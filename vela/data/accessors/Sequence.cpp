/*
 * Drives a cursor through a counted handle. Copies of a handle hold the same adaptor, so next(),
 * reset() or close() through one moves the others too. A walk calls next() before current(), since
 * the cursor starts before the first element.
 */
#include "vela/data/accessors/Sequence.h"

#include "vela/data/DataVisitor.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Sequence.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Sequence";
}

Sequence::Sequence() = default;
Sequence::Sequence(data_adaptor::Sequence* adaptor) : Accessor(adaptor) {}
Sequence::Sequence(const Sequence& other) = default;
Sequence::Sequence(Sequence&& other) : Accessor(other) {}
Sequence& Sequence::operator=(const Sequence& other) = default;
Sequence& Sequence::operator=(Sequence&& other) { return *this = static_cast<const Sequence&>(other); }
Sequence::~Sequence() = default;

data_adaptor::Sequence* Sequence::adaptor() const {
    return static_cast<data_adaptor::Sequence*>(requireAdaptor(kHandleName));
}

bool Sequence::next() {
    // Read through the base accessor, not the reporting adaptor(), so an empty handle simply ends
    // a loop.
    data_adaptor::Adaptor* cursor = Accessor::adaptor();
    return cursor != nullptr && static_cast<data_adaptor::Sequence*>(cursor)->next();
}

void Sequence::current(Variable& out) const { adaptor()->current(out); }

Variable Sequence::current() const {
    Variable element;
    adaptor()->current(element);
    return element;
}

void Sequence::reset() { adaptor()->reset(); }

void Sequence::close() { adaptor()->closeSequence(); }

void Sequence::accept(DataVisitor& visitor) {
    if (!visitor.visitStart(*this)) return;
    // Goes on from where the cursor stands; if the visitor refuses the second of three elements, a
    // later next() moves to the third.
    while (next()) {
        // A fresh Variable each time: a bound one would take the next
        // element's value instead of being bound to it.
        Variable element;
        current(element);
        if (!visitor.visitMiddle(*this, element)) break;
    }
    visitor.visitEnd(*this);
}

}  // namespace data
}  // namespace vela
