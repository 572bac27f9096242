/*
 * Implements copying, comparison and removal by value for lists on top of the operations a store
 * provides, such as elementAt(), append(), clear() and removal by index. Copying runs in two
 * phases: elementsToCopy() checks the source and reads it completely, and only then does
 * setEqualTo() clear and refill the list. Sources are read through a cursor, either the source
 * itself when it is a sequence or a new one over its elements.
 */
#include "vela/data_adaptor/List.h"

#include <vector>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/ListSequence.h"

namespace vela {
namespace data_adaptor {

namespace {

// The facet of a sequence specification (its type within the Sequence bit),
// or null when `spec` is something else.
const data::SequenceableFacet* sequenceFacetOf(const data::DataSpecification* spec) {
    if (spec == nullptr || (spec->logicalType() & data::LogicalType::Sequence) == 0) return nullptr;
    return dynamic_cast<const data::SequenceableFacet*>(spec->facet());
}

// The remaining elements of `cursor`, each still bound to where it lives.
std::vector<data::Variable> drain(Sequence& cursor) {
    // Starts at the cursor's current position and leaves it at the end: a cursor that has passed
    // two of five elements yields the last three.
    std::vector<data::Variable> elements;
    while (cursor.next()) {
        elements.emplace_back();
        cursor.current(elements.back());
    }
    return elements;
}

}  // namespace

List::List(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Collection(specification, dataStore) {}

List::~List() = default;

const char* List::typeName() const { return "vela::data_adaptor::List"; }

bool List::bindElement(unsigned long long index, data::Variable& out) const {
    elementAt(index, out);
    return false;
}

const void* List::packedElements(const data::DataSpecification*, unsigned long long, std::size_t) const {
    // Null sends the caller to reading element by element, so a store without a packed layout need
    // not override this.
    return nullptr;
}

bool List::appendPacked(const data::DataSpecification*, const void*, std::size_t) { return false; }

int List::compare(const Adaptor& other) const { return compareElementwise(other); }

std::vector<data::Variable> List::elementsToCopy(const Adaptor& other) const {
    const data::DataSpecification* theirs = other.specification(true);
    // Sequences are tried first because they are matched by their element specification, not by
    // compatibility with the list's own. A null specification gives no facet here and is refused
    // further down.
    if (const data::SequenceableFacet* facet = sequenceFacetOf(theirs)) {
        const data::DataSpecification* theirElement = facet->elementSpecification();
        const data::DataSpecification* myElement = elementSpecification();
        // The element types are compared only when both are known; otherwise append() is left to
        // judge each value.
        if (theirElement != nullptr && myElement != nullptr && !theirElement->isCompatibleWith(*myElement, false))
            reportIncompatible(other);
        // The cast drops const because draining moves the source's own position.
        auto* cursor = dynamic_cast<Sequence*>(const_cast<Adaptor*>(&other));
        if (cursor == nullptr) reportIncompatible(other);
        return drain(*cursor);
    }
    const data::DataSpecification* mine = specification(true);
    if (theirs == nullptr || mine == nullptr || !theirs->isCompatibleWith(*mine, false)) reportIncompatible(other);
    const Collection& source = requireCollection(other);
    data::Sequence cursor(const_cast<Collection&>(source).elements());
    return cursor ? drain(*cursor.adaptor()) : std::vector<data::Variable>();
}

void List::setEqualTo(const Adaptor& other) {
    if (&other == this) return;
    // Must be read before clear(): `other` may be a sequence over this very list, which would have
    // nothing left to give afterwards.
    const std::vector<data::Variable> incoming = elementsToCopy(other);
    // The interface offers no way to build a list aside, so the old elements
    // are held (the Variables keep them alive) and put back should a copy
    // fail half way.
    std::vector<data::Variable> previous;
    {
        data::Sequence cursor(elements());
        if (cursor) previous = drain(*cursor.adaptor());
    }
    clear();
    try {
        for (const data::Variable& element : incoming) append(element);
    } catch (...) {
        // Drops the part already copied before restoring. With a fixed capacity of 3, old elements
        // [1, 2] and four incoming ones, the fourth append fails, the three new elements go, 1 and
        // 2 return, and the caller still gets the original error.
        clear();
        for (const data::Variable& element : previous) append(element);
        throw;
    }
}

Sequence* List::elements() { return new ListSequence(this); }

void List::remove(const data::Variable& value) {
    // The size can be read once, since the loop ends with the first removal and so never runs on
    // over shifted indexes. Removing 7 from [4, 7, 7] takes out index 1 and leaves [4, 7].
    const unsigned long long count = size();
    for (unsigned long long index = 0; index < count; ++index) {
        data::Variable element;
        elementAt(index, element);
        if (details::compareAsElements(element, value) == 0) {
            remove(index);
            return;
        }
    }
}

}  // namespace data_adaptor
}  // namespace vela
