/*
 * Turns a handle into a Variable, or writes a handle into a Variable that already exists. Both
 * functions report a handle without adaptor under the name the caller passes. handleValue builds a
 * free Variable on the adaptor and its specification; assignHandle deals with an object given to a
 * bound reference itself and leaves the remaining cases to Variable assignment of handleValue's
 * result.
 */
#include "vela/data/Values.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data_adaptor/Adaptor.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"

namespace vela {
namespace data {
namespace details {

Variable handleValue(const Accessor& handle, const char* name) {
    data_adaptor::Adaptor* adaptor = handle.adaptor();
    if (adaptor == nullptr) report(DataError::NullAdaptor, name);
    DataSpecification* spec = adaptor->specification(true);
    if (spec == nullptr) report(DataError::NullDataSpecification);
    Variable value;
    ValueAccess::Internals::holdFree(value, adaptor, spec);
    return value;
}

void assignHandle(Variable& target, const Accessor& handle, const char* name) {
    data_adaptor::Adaptor* adaptor = handle.adaptor();
    if (adaptor == nullptr) report(DataError::NullAdaptor, name);
    const DataSpecification* targetSpec = target.specification();
    const DataSpecification* valueSpec = adaptor->specification(true);
    // A reference attribute given an object designates it: copying the
    // object into the reference would ask an object to become a reference.
    if (target.isDataBound() && targetSpec != nullptr && valueSpec != nullptr &&
        targetSpec->logicalType() == LogicalType::Reference && valueSpec->logicalType() == LogicalType::Object) {
        // When the cast fails, control falls through to the plain assignment below, which checks
        // compatibility and reports a mismatch.
        if (auto* object = dynamic_cast<data_adaptor::Object*>(adaptor)) {
            ValueAccess::get<Reference>(target).set(Object(object), true);
            return;
        }
    }
    target = handleValue(handle, name);
}

}  // namespace details
}  // namespace data
}  // namespace vela
