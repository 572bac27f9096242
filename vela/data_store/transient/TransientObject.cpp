#include "vela/data_store/transient/TransientObject.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/detail/AdaptorCast.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_store/transient/AttributeValue.h"
#include "vela/data_store/transient/LiveTransientObjects.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The class that an Object specification names; empty for any other
// specification.
data::Class classOf(const data::DataSpecification* spec) {
    if (spec == nullptr || spec->logicalType() != data::LogicalType::Object) return data::Class();
    const auto* facet = data::details::adaptorCast<const data::ObjectFacet>(spec->facet());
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

namespace {

// Where the attribute values start: after the object, on a 16-byte line.
constexpr std::size_t valuesOffset = (sizeof(TransientObject) + 15) / 16 * 16;

}  // namespace

void* TransientObject::operator new(std::size_t size, WithValues values) {
    return ::operator new(std::max(size, valuesOffset) + values.bytes);
}

void TransientObject::operator delete(void* memory, WithValues) { ::operator delete(memory); }

void TransientObject::operator delete(void* memory) { ::operator delete(memory); }

TransientObject* TransientObject::create(data::DataSpecification* spec, const data_store::DataStoreAdaptor* store) {
    data::Class objectClass = classOf(spec);
    boost::intrusive_ptr<ObjectLayout> layout = ObjectLayout::of(*resolve(objectClass));
    const std::size_t bytes = layout->blockSize();
    return new (WithValues{bytes}) TransientObject(spec, store, std::move(objectClass), std::move(layout));
}

TransientObject::TransientObject(data::DataSpecification* spec, const data_store::DataStoreAdaptor* store,
                                 data::Class objectClass, boost::intrusive_ptr<ObjectLayout> layout)
    : Object(spec, store),
      spec_(spec),
      objectClass_(std::move(objectClass)),
      layout_(std::move(layout)),
      deleted_(false),
      life_(0),
      nextLive_(nullptr) {
    if (layout_->blockSize() != 0) std::memcpy(values(), layout_->initialBlock(), layout_->blockSize());
    try {
        const ClassUnderConstruction underConstruction(objectClass_.adaptor());
        // Basic values start as the layout's initial bytes; every other value
        // is a new, empty value of the store, made in name order.
        for (const ObjectLayout::Slot& slot : layout_->slots()) {
            if (slot.basic) continue;
            data_adaptor::Adaptor* made = AttributeValue::newDefaultValue(slot.spec.get());
            if (made != nullptr) made->addRef();
            std::memcpy(values() + slot.offset, &made, sizeof made);
        }
    } catch (...) {
        releaseValues();
        throw;
    }
    // Entered last: an object whose construction failed never becomes
    // findable.
    LiveTransientObjects::instance().enter(this);
}

unsigned char* TransientObject::values() { return reinterpret_cast<unsigned char*>(this) + valuesOffset; }

data_adaptor::Adaptor* TransientObject::adaptorAt(std::uint32_t offset) {
    data_adaptor::Adaptor* adaptor;
    std::memcpy(&adaptor, values() + offset, sizeof adaptor);
    return adaptor;
}

void TransientObject::releaseValues() {
    for (const ObjectLayout::Slot& slot : layout_->slots()) {
        if (slot.basic) continue;
        if (data_adaptor::Adaptor* adaptor = adaptorAt(slot.offset)) {
            adaptor->removeRef(false);
            std::memset(values() + slot.offset, 0, sizeof adaptor);
        }
    }
}

TransientObject::~TransientObject() {
    LiveTransientObjects::instance().leave(this);
    releaseValues();
}

void TransientObject::bindSlot(int slot, data::Variable& out) {
    const ObjectLayout::Slot& value = layout_->slots()[static_cast<std::size_t>(slot)];
    if (value.basic) {
        data::details::ValueAccess::setVariable(out, values() + value.offset, value.spec.get(), this);
    } else if (data_adaptor::Adaptor* adaptor = adaptorAt(value.offset)) {
        data::details::ValueAccess::setVariable(out, nullptr, value.spec.get(), adaptor);
    } else {
        // A value of a type the store makes none of: a data-bound Variable
        // of the specification without value, which refuses writes.
        out.clear();
        out = data::Variable(value.spec.get());
    }
}

TransientObject::Properties& TransientObject::properties() {
    if (!propertyValues_) propertyValues_ = std::make_unique<Properties>();
    return *propertyValues_;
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

int TransientObject::slotOf(const data_adaptor::Attribute* attribute, const char* name) const {
    if (attribute == nullptr) {
        requireNotDeleted();
        return layout_->find(requireName(name));
    }
    requireNotDeleted();
    // The attribute the layout was made from needs no name comparison; any
    // other (of another class, or a null name) goes by its name.
    const int slot = layout_->find(*attribute);
    if (slot < 0 || layout_->slots()[static_cast<std::size_t>(slot)].name.empty())
        return layout_->find(requireName(attribute->name()));
    return slot;
}

void TransientObject::attributeValue(const data_adaptor::Attribute* attribute, data::Variable& out) {
    if (attribute == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "attribute");
    const int slot = slotOf(attribute, nullptr);
    if (slot < 0) {
        out.clear();
        return;
    }
    bindSlot(slot, out);
}

void TransientObject::attributeValue(const char* name, data::Variable& out) {
    const int slot = slotOf(nullptr, name);
    if (slot < 0) {
        out.clear();
        return;
    }
    bindSlot(slot, out);
}

bool TransientObject::bindAttributeValue(const data_adaptor::Attribute* attribute, const char* name,
                                         data::Variable& out) {
    const int slot = slotOf(attribute, name);
    if (slot < 0) {
        out.clear();
        return false;
    }
    const ObjectLayout::Slot& value = layout_->slots()[static_cast<std::size_t>(slot)];
    if (value.basic) {
        data::details::ValueAccess::Internals::bindBorrowed(out, values() + value.offset, value.spec.get(), this);
        return true;
    }
    if (data_adaptor::Adaptor* adaptor = adaptorAt(value.offset)) {
        data::details::ValueAccess::Internals::bindBorrowed(out, nullptr, value.spec.get(), adaptor);
        return true;
    }
    bindSlot(slot, out);
    return false;
}

void TransientObject::addPropertyValue(const char* name, const data::Variable& value) {
    requireNotDeleted();
    requireName(name);
    data::DataSpecification* spec = value.specification();
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    data_adaptor::Class* objectClass = requireClass().adaptor();
    objectClass->verifyProperty(name, spec);
    if (layout_->find(std::string_view(name)) >= 0)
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
    properties().insert_or_assign(std::string(name), std::move(made));
}

void TransientObject::propertyValue(const char* name, data::Variable& out) {
    requireNotDeleted();
    requireName(name);
    if (!propertyValues_) return;
    auto entry = propertyValues_->find(std::string_view(name));
    if (entry != propertyValues_->end()) entry->second->bind(out);
}

void TransientObject::propertyValue(const data_adaptor::Property* property, data::Variable& out) {
    requireNotDeleted();
    if (property == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "property");
    const char* name = requireName(property->name());
    if (!propertyValues_) return;
    auto entry = propertyValues_->find(std::string_view(name));
    if (entry == propertyValues_->end()) return;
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
    requireName(name);
    if (!propertyValues_ || propertyValues_->erase(std::string(name)) == 0)
        data::report(data::DataError::PropertyDoesNotExist, name);
}

void TransientObject::deleteObject() {
    requireNotDeleted();
    deleted_ = true;
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
