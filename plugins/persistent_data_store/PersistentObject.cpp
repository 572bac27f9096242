#include "PersistentObject.h"

#include <string>

#include "PersistentCollections.h"
#include "PersistentDataStore.h"
#include "PersistentReference.h"
#include "PersistentStrings.h"
#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"

namespace vela {
namespace persistent_data_store {

namespace {

data::Class classOf(const data::DataSpecification* spec) {
    if (spec == nullptr || spec->logicalType() != data::LogicalType::Object) return data::Class();
    const auto* facet = dynamic_cast<const data::ObjectFacet*>(spec->facet());
    return facet != nullptr ? facet->objectClass() : data::Class();
}

const char* requireName(const char* name) {
    if (name == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "name");
    return name;
}

bool isBasic(const data::DataSpecification* spec) {
    const unsigned int type = spec->logicalType();
    return type != 0 && (type & data::LogicalType::Basic) == type;
}

}  // namespace

PersistentObject::PersistentObject(data::DataSpecification* spec, const PersistentDataStore* store)
    : Object(spec, store),
      spec_(spec),
      objectClass_(classOf(spec)),
      store_(store),
      deleted_(false),
      owner_(nullptr),
      embedded_(false) {
    if (!objectClass_) data::report(data::DataError::NullAdaptor, "Class");
    makeSlots();
}

PersistentObject::PersistentObject(data::DataSpecification* spec, const PersistentDataStore* store,
                                   PersistentObject* owner, data_adaptor::Attribute* attribute)
    : Object(spec, store),
      spec_(spec),
      objectClass_(classOf(spec)),
      store_(store),
      deleted_(false),
      owner_(owner),
      embeddingAttribute_(attribute),
      embedded_(true) {
    if (!objectClass_) data::report(data::DataError::NullAdaptor, "Class");
    // An embedded object is made with the objects that hold it: a class met
    // again on the way up would recurse until the stack runs out.
    const std::string name = objectClass_.name() ? objectClass_.name() : "";
    for (const PersistentObject* above = owner; above != nullptr; above = above->owner_) {
        const char* aboveName = above->objectClass_.name();
        if (name == (aboveName ? aboveName : "")) {
            const std::string text = "An object of class \"" + name + "\" cannot embed an object of itself";
            data::report(data::DataError::InvalidArgument, text.c_str(), "class");
        }
    }
    makeSlots();
}

void PersistentObject::makeSlots() {
    const unsigned int count = objectClass_.numberOfAttributes();
    slots_.reserve(count);
    for (unsigned int position = 0; position < count; ++position) {
        data::Attribute attribute = objectClass_.attribute(position);
        data_adaptor::Attribute* adaptor = attribute.adaptor();  // empty: NullAdaptor "Attribute"
        data::DataSpecification* valueSpec = adaptor->attributeValueSpecification();
        if (valueSpec == nullptr) data::report(data::DataError::NullDataSpecification);
        switch (valueSpec->logicalType()) {
            case data::LogicalType::Reference: {
                auto* reference = new PersistentReference(valueSpec, store_, this, adaptor);
                slots_.emplace_back(attribute, data_store::transient::AttributeValue(valueSpec, reference), reference);
                break;
            }
            case data::LogicalType::List:
            case data::LogicalType::Set:
            case data::LogicalType::Map: {
                data_adaptor::Collection* collection = createCollectionValue(valueSpec, store_, this, adaptor);
                slots_.emplace_back(attribute, data_store::transient::AttributeValue(valueSpec, collection),
                                    dynamic_cast<OwnedValue*>(collection));
                break;
            }
            case data::LogicalType::String: {
                data_adaptor::String* string = createStringValue(valueSpec, store_, this, adaptor);
                slots_.emplace_back(attribute, data_store::transient::AttributeValue(valueSpec, string),
                                    dynamic_cast<OwnedValue*>(string));
                break;
            }
            case data::LogicalType::Object: {
                boost::intrusive_ptr<PersistentObject> embedded(new PersistentObject(valueSpec, store_, this, adaptor));
                slots_.emplace_back(attribute, data_store::transient::AttributeValue(valueSpec, embedded.get()),
                                    embedded.get());
                break;
            }
            default: slots_.emplace_back(attribute, data_store::transient::AttributeValue(valueSpec), nullptr);
        }
        // Of two attributes that share a name, the first keeps it.
        const char* name = adaptor->name();
        positions_.emplace(std::string(name ? name : ""), position);
    }
}

PersistentObject::~PersistentObject() {
    // A value handed out keeps living after its object; it then belongs to
    // no object.
    for (Slot& slot : slots_)
        if (slot.owned != nullptr) slot.owned->detachFromOwner();
}

data_adaptor::Attribute* PersistentObject::attribute() const {
    return embeddingAttribute_ ? embeddingAttribute_.adaptor() : nullptr;
}

void PersistentObject::requireNotDeleted() const {
    if (deleted_) data::report(data::DataError::DeletedObject);
}

int PersistentObject::positionOf(std::string_view name) const {
    auto found = positions_.find(name);
    return found == positions_.end() ? -1 : static_cast<int>(found->second);
}

bool PersistentObject::openForSequencing(int& version) {
    const int shape = static_cast<int>(objectClass_.shapeNumber());
    const bool changed = version != shape;
    version = shape;
    return changed;
}

data_adaptor::Class* PersistentObject::getClass(bool) const { return objectClass_.adaptor(); }

unsigned int PersistentObject::classNumber() const { return objectClass_.classNumber(); }

void PersistentObject::identifier(data::Variable& out) const {
    data::details::ValueAccess::set<unsigned long long>(out, id_.value());
}

void PersistentObject::bind(unsigned int position, data::Variable& out) {
    Slot& slot = slots_[position];
    data::DataSpecification* valueSpec = slot.value.specification();
    if (isBasic(valueSpec))
        data::details::ValueAccess::setVariable(out, slot.attribute.adaptor(), position, valueSpec, this);
    else
        slot.value.bind(out, this);
}

void PersistentObject::attributeValue(const data_adaptor::Attribute* attribute, data::Variable& out) {
    if (attribute == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "attribute");
    attributeValue(attribute->name(), out);
}

void PersistentObject::attributeValue(const char* name, data::Variable& out) {
    requireNotDeleted();
    const int position = positionOf(requireName(name));
    if (position < 0) {
        out.clear();
        return;
    }
    bind(static_cast<unsigned int>(position), out);
}

void* PersistentObject::openObject(const data_adaptor::Attribute* attribute, unsigned int index, bool) {
    if (attribute == nullptr) return nullptr;
    requireNotDeleted();
    int position = -1;
    if (index < slots_.size() && slots_[index].attribute.adaptor() == attribute)
        position = static_cast<int>(index);
    else
        position = positionOf(attribute->name() ? attribute->name() : "");
    if (position < 0) return nullptr;
    data_store::transient::AttributeValue& value = slots_[static_cast<unsigned int>(position)].value;
    return value.isBasic() ? value.bytes() : nullptr;
}

void PersistentObject::addPropertyValue(const char* name, const data::Variable&) {
    requireNotDeleted();
    requireName(name);
    data::report(data::DataError::InvalidArgument, "addPropertyValue", "the persistent store keeps no properties");
}

void PersistentObject::propertyValue(const data_adaptor::Property* property, data::Variable&) {
    requireNotDeleted();
    if (property == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "property");
}

void PersistentObject::propertyValue(const char* name, data::Variable&) {
    requireNotDeleted();
    requireName(name);
}

void PersistentObject::deletePropertyValue(const char* name) {
    requireNotDeleted();
    data::report(data::DataError::PropertyDoesNotExist, requireName(name));
}

void PersistentObject::deleteObject() {
    requireNotDeleted();
    deleted_ = true;
    store_->objects().remove(this);
}

}  // namespace persistent_data_store
}  // namespace vela
