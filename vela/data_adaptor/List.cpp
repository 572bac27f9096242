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

int List::compare(const Adaptor& other) const { return compareElementwise(other); }

void List::setEqualTo(const Adaptor& other) {
    if (&other == this) return;
    const data::DataSpecification* theirs = other.specification(true);
    std::vector<data::Variable> elements;
    if (const data::SequenceableFacet* facet = sequenceFacetOf(theirs)) {
        const data::DataSpecification* theirElement = facet->elementSpecification();
        const data::DataSpecification* myElement = elementSpecification();
        if (theirElement != nullptr && myElement != nullptr && !theirElement->isCompatibleWith(*myElement, false))
            reportIncompatible(other);
        auto* cursor = dynamic_cast<Sequence*>(const_cast<Adaptor*>(&other));
        if (cursor == nullptr) reportIncompatible(other);
        elements = drain(*cursor);
    } else {
        const data::DataSpecification* mine = specification(true);
        if (theirs == nullptr || mine == nullptr || !theirs->isCompatibleWith(*mine, false)) reportIncompatible(other);
        const Collection& source = requireCollection(other);
        data::Sequence cursor(const_cast<Collection&>(source).elements());
        if (cursor) elements = drain(*cursor.adaptor());
    }
    // Read first, then clear: the source may be a sequence over this list,
    // and the Variables keep what they are bound to alive.
    clear();
    for (const data::Variable& element : elements) append(element);
}

Sequence* List::elements() { return new ListSequence(this); }

void List::remove(const data::Variable& value) {
    const unsigned long long count = size();
    for (unsigned long long index = 0; index < count; ++index) {
        data::Variable element;
        elementAt(index, element);
        if (element.compare(value) == 0) {
            remove(index);
            return;
        }
    }
}

}  // namespace data_adaptor
}  // namespace vela
