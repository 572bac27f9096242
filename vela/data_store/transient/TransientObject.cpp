#include "vela/data_store/transient/TransientObject.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_store/transient/LiveTransientObjects.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The class that an Object specification names; empty for any other
// specification.
data::Class classOf(const data::DataSpecification* spec) {
    if (spec == nullptr || spec->logicalType() != data::LogicalType::Object) return data::Class();
    const auto* facet = dynamic_cast<const data::ObjectFacet*>(spec->facet());
    return facet != nullptr ? facet->objectClass() : data::Class();
}

// The real class behind the handle, which is resolved in place when it was
// found lazily; an empty handle reports DataError::NullAdaptor "Class".
data_adaptor::Class* resolve(const data::Class& objectClass) {
    if (!objectClass) data::report(data::DataError::NullAdaptor, "Class");
    objectClass.name();
    return objectClass.adaptor();
}

const char* requireName(const char* name) {
    if (name == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "name");
    return name;
}

// The classes whose objects this thread is making, outermost first. An
// embedded object is made with the object that holds it, so a class that
// embeds itself (directly or through other embedded classes) would recurse
// until the stack runs out.
class ClassUnderConstruction {
public:
    explicit ClassUnderConstruction(const data_adaptor::Class* objectClass) {
        std::vector<const data_adaptor::Class*>& open = classes();
        if (std::find(open.begin(), open.end(), objectClass) != open.end()) {
            const std::string text =
                std::string("An object of class \"") + objectClass->name() + "\" cannot embed an object of itself";
            data::report(data::DataError::InvalidArgument, text.c_str(), "class");
        }
        open.push_back(objectClass);
    }
    ~ClassUnderConstruction() { classes().pop_back(); }

    ClassUnderConstruction(const ClassUnderConstruction&) = delete;
    ClassUnderConstruction& operator=(const ClassUnderConstruction&) = delete;

private:
    static std::vector<const data_adaptor::Class*>& classes() {
        thread_local std::vector<const data_adaptor::Class*> open;
        return open;
    }
};

}  // namespace

TransientObject::TransientObject(data::DataSpecification* spec, const data_store::DataStoreAdaptor* store)
    : Object(spec, store), spec_(spec), objectClass_(classOf(spec)), deleted_(false), life_(0) {
    data_adaptor::Class* objectClass = resolve(objectClass_);
    const ClassUnderConstruction underConstruction(objectClass);
    const unsigned int count = objectClass->numberOfAttributes();
    std::vector<std::pair<std::string_view, data_adaptor::Attribute*>> byName;
    byName.reserve(count);
    for (unsigned int position = 0; position < count; ++position) {
        data_adaptor::Attribute* attribute = objectClass->attribute(position);
        if (attribute == nullptr) data::report(data::DataError::NullAdaptor, "Attribute");
        const char* name = attribute->name();
        byName.emplace_back(name ? name : "", attribute);
    }
    // Of two attributes that share a name, the first keeps the entry: the
    // sort keeps their order.
    std::stable_sort(byName.begin(), byName.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    byName.erase(std::unique(byName.begin(), byName.end(),
                             [](const auto& left, const auto& right) { return left.first == right.first; }),
                 byName.end());
    attributeValues_.reserve(byName.size());
    for (const auto& entry : byName)
        attributeValues_.emplace_back(std::string(entry.first), entry.second->attributeValueSpecification());
    // Entered last: an object whose construction failed never becomes
    // findable.
    life_ = LiveTransientObjects::instance().enter(this);
}

TransientObject::~TransientObject() { LiveTransientObjects::instance().leave(this); }

AttributeValue* TransientObject::findAttribute(std::string_view name) {
    auto found = std::lower_bound(attributeValues_.begin(), attributeValues_.end(), name,
                                  [](const NamedValue& entry, std::string_view key) { return entry.name < key; });
    return found != attributeValues_.end() && found->name == name ? &found->value : nullptr;
}

void TransientObject::requireNotDeleted() const {
    if (deleted_) data::report(data::DataError::DeletedObject);
}

const data::Class& TransientObject::requireClass() const {
    if (!objectClass_) data::report(data::DataError::NullAdaptor, "Class");
    return objectClass_;
}

bool TransientObject::openForSequencing(int& version) {
    const int shape = static_cast<int>(requireClass().adaptor()->shapeNumber());
    const bool changed = version != shape;
    version = shape;
    return changed;
}

data_adaptor::Class* TransientObject::getClass(bool) const { return requireClass().adaptor(); }

unsigned int TransientObject::classNumber() const { return requireClass().adaptor()->classNumber(); }

void TransientObject::identifier(data::Variable& out) const {
    data::details::ValueAccess::set<unsigned long long>(
        out, static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
}

void TransientObject::attributeValue(const data_adaptor::Attribute* attribute, data::Variable& out) {
    if (attribute == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "attribute");
    attributeValue(attribute->name(), out);
}

void TransientObject::attributeValue(const char* name, data::Variable& out) {
    requireNotDeleted();
    AttributeValue* value = findAttribute(requireName(name));
    if (value == nullptr) {
        out.clear();
        return;
    }
    value->bind(out, this);
}

void TransientObject::addPropertyValue(const char* name, const data::Variable& value) {
    requireNotDeleted();
    requireName(name);
    data::DataSpecification* spec = value.specification();
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    data_adaptor::Class* objectClass = requireClass().adaptor();
    objectClass->verifyProperty(name, spec);
    if (findAttribute(name) != nullptr)
        data::report(data::DataError::PropertyNameDuplicatesAttributeName, name);
    // A class that no provider has taken in has no schema to keep the
    // property in; the object still carries it.
    if (schema_provider::SchemaProvider* provider = objectClass->provider()) provider->findOrAddProperty(name, spec);

    // The new value is filled before it replaces the old one, so that a copy
    // that fails leaves the object as it was, and a value that is the old
    // property itself is still there to be read. Variables bound to the old
    // value keep it.
    boost::intrusive_ptr<AttributeValueCell> made(new AttributeValueCell(spec));
    {
        data::Variable target;
        made->bind(target);
        target = value;
    }
    propertyValues_.insert_or_assign(std::string(name), std::move(made));
}

void TransientObject::propertyValue(const char* name, data::Variable& out) {
    requireNotDeleted();
    auto entry = propertyValues_.find(std::string_view(requireName(name)));
    if (entry != propertyValues_.end()) entry->second->bind(out);
}

void TransientObject::propertyValue(const data_adaptor::Property* property, data::Variable& out) {
    requireNotDeleted();
    if (property == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "property");
    auto entry = propertyValues_.find(std::string_view(requireName(property->name())));
    if (entry == propertyValues_.end()) return;
    // A value of another type than the property describes is not that
    // property's value.
    const data::DataSpecification* required = property->propertySpecification();
    if (required != nullptr && !entry->second->value().specification()->isCompatibleWith(*required, false)) {
        out.clear();
        return;
    }
    entry->second->bind(out);
}

void TransientObject::deletePropertyValue(const char* name) {
    requireNotDeleted();
    if (propertyValues_.erase(std::string(requireName(name))) == 0)
        data::report(data::DataError::PropertyDoesNotExist, name);
}

void TransientObject::deleteObject() {
    requireNotDeleted();
    deleted_ = true;
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
