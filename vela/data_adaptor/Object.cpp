/*
 * Gives objects of every store their comparison, copying and default behaviour, built on the
 * virtual calls a store implements. Comparing and copying both check the other adaptor's logical
 * type and class first, then walk two values() sequences in step. Edge queries go to the edge
 * provider manager and delete announcements to the event broadcaster, so neither is handled here.
 */
#include "vela/data_adaptor/Object.h"

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/events/ObjectEventBroadcaster.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/ObjectSequence.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/SchemaOrdering.h"
#include "vela/edge_provider/EdgeProviderManagerBase.h"
#include "vela/edge_provider/EdgeProviders.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data_adaptor {

namespace {

const char* textOf(const data::DataSpecification* spec) { return spec != nullptr ? spec->toString() : ""; }

Class* requireClassOf(const Object& object) {
    Class* objectClass = object.getClass(true);
    if (objectClass == nullptr) data::report(data::DataError::NullAdaptor, "Class");
    return objectClass;
}

// Accepts an adaptor without specification, so callers can test the type without a null check of
// their own.
data::LogicalType::type logicalTypeOf(const Adaptor& adaptor) {
    const data::DataSpecification* spec = adaptor.specification(true);
    return spec != nullptr ? spec->logicalType() : data::toLogicalType(0);
}

}  // namespace

Object::Object(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : Adaptor(specification, dataStore) {}

Object::~Object() = default;

const char* Object::typeName() const { return "vela::data_adaptor::Object"; }

int Object::compare(const Adaptor& other) const {
    const data::LogicalType::type type = logicalTypeOf(other);
    // Against a reference only the identifiers count; neither classes nor attribute values are
    // read. An adaptor that has this logical type but is not a Reference falls through to the
    // error below.
    if (type == data::LogicalType::Reference) {
        const auto* reference = dynamic_cast<const Reference*>(&other);
        if (reference != nullptr) {
            data::Variable own, others;
            identifier(own);
            reference->identifier(others);
            return own.compare(others);
        }
    }
    // Logical type and C++ type must both say object; either one alone leaves the pointer null and
    // leads to the report.
    const auto* object = type == data::LogicalType::Object ? dynamic_cast<const Object*>(&other) : nullptr;
    if (object == nullptr) {
        const std::string text =
            std::string("Cannot compare a ") + data::LogicalType::toString(type) + " to an object";
        data::report(data::DataError::InvalidArgument, text.c_str(), "other");
    }
    // Identity is settled before the classes are asked for, so an object without class still
    // equals itself.
    if (object == this) return 0;

    const int byName = detail::compareNames(requireClassOf(*this)->name(), requireClassOf(*object)->name());
    if (byName != 0) return byName;

    // Walking needs non-const objects; neither walk changes a value.
    data::Sequence mine(const_cast<Object*>(this)->values());
    data::Sequence theirs(const_cast<Object*>(object)->values());
    for (;;) {
        // Both sequences advance before either result is tested, which keeps them on the same
        // position and shows which one ran out. Values (1, 2) against (1, 2, 3) tie twice, then
        // the third round finds only theirs and returns -1.
        const bool mineHasNext = mine.next();
        const bool theirsHasNext = theirs.next();
        if (!mineHasNext) return theirsHasNext ? -1 : 0;
        if (!theirsHasNext) return 1;
        const int byValue = mine.current().compare(theirs.current());
        if (byValue != 0) return byValue;
    }
}

void Object::setEqualTo(const Adaptor& other) {
    const auto* object = dynamic_cast<const Object*>(&other);
    if (logicalTypeOf(other) != data::LogicalType::Object || object == nullptr)
        data::report(data::DataError::IncompatibleValue, textOf(other.specification(true)),
                     textOf(specification(true)));
    // The source must be of this object's class or a subclass: a derived object can be copied into
    // a base one, but not the reverse.
    if (!requireClassOf(*object)->isKindOf(requireClassOf(*this)))
        data::report(data::DataError::IncompatibleValue, textOf(other.specification(true)),
                     textOf(specification(true)));
    // Every value would be assigned to itself.
    if (object == this) return;

    data::Sequence mine(values());
    data::Sequence theirs(const_cast<Object*>(object)->values());
    // The walk ends with the shorter sequence, so attributes of this object beyond it keep their
    // values.
    while (mine.next() && theirs.next()) {
        // target is bound to this object's storage, so assigning to it writes the attribute
        // itself.
        data::Variable target = mine.current();
        target = theirs.current();
    }
}

// The new sequence carries no reference yet; a caller takes ownership by wrapping it in a handle,
// as compare() and setEqualTo() do.
Sequence* Object::values() { return new ObjectSequence(this); }

Sequence* Object::edges(Attribute* attribute, Class* firstClass, Class* secondClass, bool flag) {
    edge_provider::EdgeProviderManagerBase& manager = edge_provider::details::edgeProviderManager();
    data::Object self(this);
    data::Attribute through(attribute);
    data::Class first(firstClass);
    data::Class second(secondClass);
    return manager.edges(self, through, first, second, flag);
}

bool Object::isDeleted() const { return false; }

bool Object::bindAttributeValue(const Attribute* attribute, const char* name, data::Variable& out) {
    // A non-null attribute wins and name is then ignored.
    if (attribute != nullptr)
        attributeValue(attribute, out);
    else
        attributeValue(name, out);
    return false;
}

void Object::onObjectDelete(Object* object) { data::ObjectEventBroadcaster::onObjectDelete(object); }

}  // namespace data_adaptor
}  // namespace vela
