/*
 * Makes, fills, binds and compares single collection elements, each held by a handle on an adaptor
 * from the transient store's factory. Copying goes through Variables: a temporary one is bound to
 * the new adaptor and the source is assigned to it, so type checks and errors are those of
 * Variable assignment. Comparison settles empty values first and then compares through Variables.
 */
#include "vela/data_store/transient/AccessorValue.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Collection.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/transient/TransientDataStore.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

data_adaptor::Adaptor* newAdaptorOf(data::DataSpecification* spec) {
    return TransientDataStore::instance().createAdaptor(spec);
}

}  // namespace

AccessorValue AccessorValue::madeFor(data::DataSpecification* spec) { return AccessorValue(newAdaptorOf(spec)); }

AccessorValue AccessorValue::madeFrom(const data::Variable& value) {
    if (value.isNull()) data::report(data::DataError::NullValue);
    // If the assignment reports an error, this local handle lets the new adaptor go.
    AccessorValue made(newAdaptorOf(value.specification()));
    made.assign(value);
    return made;
}

AccessorValue AccessorValue::referenceFor(data::DataSpecification* spec, const data::Variable& identifier) {
    if (identifier.isNull()) data::report(data::DataError::NullValue);
    // A null `spec`, another logical type and a facet of another kind all end as a null identifier
    // specification, so the one check below covers them.
    const auto* facet = spec != nullptr && spec->logicalType() == data::LogicalType::Reference
                            ? dynamic_cast<const data::ReferenceFacet*>(spec->facet())
                            : nullptr;
    data::DataSpecification* identifierSpec = facet != nullptr ? facet->identifierSpecification() : nullptr;
    if (identifierSpec == nullptr)
        data::report(data::DataError::IncompatibleValue, identifier.specification()->toString(),
                     spec != nullptr ? spec->toString() : "");
    // Given its specification before the assignment, so that the identifier is converted into that
    // type instead of bringing its own.
    data::Variable converted(identifierSpec);
    converted = identifier;
    AccessorValue made(newAdaptorOf(spec));
    auto* reference = dynamic_cast<data_adaptor::Reference*>(made.adaptor());
    if (reference == nullptr) data::report(data::DataError::NullAdaptor, "Reference");
    // The reference's own store number is passed back in, so only the identifier changes.
    reference->set(reference->dataStoreId(), converted);
    return made;
}

void AccessorValue::assign(const data::Variable& value) {
    if (!handle_) data::report(data::DataError::NullAdaptor, "");
    data_adaptor::Adaptor* adaptor = handle_.adaptor();
    data::DataSpecification* spec = adaptor->specification(true);
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    // The value holds its adaptor for the span of the assignment: bound
    // without references, and emptied again however the assignment ends.
    data::Variable slot;
    // Declared after `slot` and therefore destroyed before it: the binding is gone by the time the
    // Variable's destructor runs, which would otherwise find an adaptor it holds no reference to.
    struct Unbind {
        data::Variable& bound;
        ~Unbind() { data::details::ValueAccess::Internals::dropBorrowed(bound); }
    } unbind{slot};
    data::details::ValueAccess::Internals::bindBorrowed(slot, nullptr, spec, adaptor);
    slot = value;
}

void AccessorValue::bind(data::Variable& out) const {
    data_adaptor::Adaptor* adaptor = handle_.adaptor();
    if (adaptor == nullptr) {
        out.clear();
        return;
    }
    data::details::ValueAccess::setVariable(out, nullptr, adaptor->specification(true), adaptor);
}

bool AccessorValue::bindBorrowed(data::Variable& out, data_adaptor::Adaptor*) const {
    data_adaptor::Adaptor* adaptor = handle_.adaptor();
    if (adaptor == nullptr) {
        out.clear();
        return false;
    }
    data::details::ValueAccess::Internals::bindBorrowed(out, nullptr, adaptor->specification(true), adaptor);
    return true;
}

void AccessorValue::bindCopy(data::Variable& out) const {
    if (!handle_) {
        out.clear();
        return;
    }
    data::Variable original;
    bind(original);
    // The temporary value ends with this statement; from then on the binding in `out` keeps the
    // copy alive.
    madeFrom(original).bind(out);
}

int AccessorValue::compare(const AccessorValue& a, const AccessorValue& b) {
    // Presence counts as 0 or 1: an empty `a` against a filled `b` gives 0 - 1 = -1, and two empty
    // values give 0.
    if (!a.handle_ || !b.handle_) return static_cast<int>(static_cast<bool>(a.handle_)) -
                                         static_cast<int>(static_cast<bool>(b.handle_));
    data::Variable right;
    b.bind(right);
    return compare(a, right);
}

int AccessorValue::compare(const AccessorValue& a, const data::Variable& b) {
    if (!a.handle_) return b.isNull() ? 0 : -1;
    data::Variable left;
    a.bind(left);
    return data_adaptor::details::compareAsElements(left, b);
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
