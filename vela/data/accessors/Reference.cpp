/*
 * Passes operations on a counted handle to the data_adaptor::Reference it holds. adaptor() is the
 * common gate: it casts the stored base pointer to the concrete type and reports an empty handle
 * under this handle's own name. Targets go in as Object handles and come back wrapped in new
 * Object or Class handles.
 */
#include "vela/data/accessors/Reference.h"

#include "vela/data/DataVisitor.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Reference";
}

Reference::Reference() = default;
Reference::Reference(data_adaptor::Reference* adaptor) : Accessor(adaptor) {}
Reference::Reference(const Reference& other) = default;
// A moved-from handle keeps its reference, as every handle does.
Reference::Reference(Reference&& other) : Accessor(static_cast<const Accessor&>(other)) {}
Reference& Reference::operator=(const Reference& other) = default;
Reference& Reference::operator=(Reference&& other) { return *this = static_cast<const Reference&>(other); }
Reference::~Reference() = default;

data_adaptor::Reference* Reference::adaptor() const {
    return static_cast<data_adaptor::Reference*>(requireAdaptor(kHandleName));
}

unsigned int Reference::dataStoreId() const { return adaptor()->dataStoreId(); }

void Reference::clear() { adaptor()->clear(); }

void Reference::set(const Object& object, bool check) {
    // Resolved before object.adaptor(), so when both handles are empty the missing Reference is
    // reported first.
    data_adaptor::Reference* reference = adaptor();
    reference->set(object.adaptor(), check);
}

Variable Reference::identifier() const {
    Variable out;
    adaptor()->identifier(out);
    return out;
}

void Reference::identifier(Variable& out) const { adaptor()->identifier(out); }

Object Reference::referencedObject() const {
    // Held from the lookup on: the object may be released on another thread.
    const boost::intrusive_ptr<data_adaptor::Object> target = adaptor()->heldReferencedObject();
    // The returned handle takes its own count before target gives up the lookup's count, so the
    // object is held without a gap.
    return Object(target.get());
}

Class Reference::referencedObjectClass() const { return Class(adaptor()->referencedObjectClass()); }

bool Reference::isValid() const { return adaptor()->isValid(); }

bool Reference::isNull() const { return adaptor()->isNull(); }

void Reference::accept(DataVisitor& visitor) {
    // Called only for its check: an empty handle is reported before the visitor is handed it.
    adaptor();
    visitor.visit(*this);
}

}  // namespace data
}  // namespace vela
