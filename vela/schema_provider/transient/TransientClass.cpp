#include "vela/schema_provider/transient/TransientClass.h"

#include <algorithm>
#include <set>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/SchemaProvider.h"
#include "vela/schema_provider/transient/EmptySubclassSequence.h"
#include "vela/schema_provider/transient/TransientAttribute.h"

namespace vela {
namespace schema_provider {
namespace transient {

namespace {

const char* textOf(const data::DataSpecification* specification) {
    return specification ? specification->toString() : "NULL";
}

}  // namespace

TransientClass::TransientClass(const char* name)
    : data_adaptor::Class(data_store::DataStoreAdaptor::transientDataStore()),
      name_(name ? name : ""),
      superclassNumber_(0),
      classNumber_(0),
      status_(data::ClassStatus::Unactivated),
      referenceable_(true),
      provider_(SchemaProvider::transientProvider()) {}

TransientClass::~TransientClass() = default;

const char* TransientClass::superclassName() const {
    return superclassName_.empty() ? nullptr : superclassName_.c_str();
}

unsigned TransientClass::superclassNumber() const {
    if (superclassName_.empty()) return 0;
    if (superclassNumber_ == 0) {
        // Not found yet is not an error: the superclass may be activated
        // later, and the next call looks again.
        data::Class superclass = data::lookupClass(superclassName_.c_str(), provider() != nullptr, nullptr, false);
        if (superclass) superclassNumber_ = superclass.classNumber();
    }
    return superclassNumber_;
}

data_adaptor::Sequence* TransientClass::subclasses() { return new EmptySubclassSequence(); }

data_adaptor::Attribute* TransientClass::lookupAttribute(unsigned id, unsigned declaringClassId) {
    for (TransientAttribute* candidate : attributes_) {
        if (candidate->id() == id && (declaringClassId == 0 || candidate->declaringClassId() == declaringClassId))
            return candidate;
    }
    return nullptr;
}

data_adaptor::Attribute* TransientClass::lookupAttribute(const char* name) {
    if (name == nullptr) return nullptr;
    auto found = attributesByName_.find(name);
    return found == attributesByName_.end() ? nullptr : found->second.adaptor();
}

data_adaptor::Attribute* TransientClass::attribute(unsigned position) {
    return position < attributes_.size() ? attributes_[position] : nullptr;
}

bool TransientClass::isKindOf(const data_adaptor::Class* other) const {
    if (other == this) return true;
    if (superclassName_.empty()) return false;
    const unsigned wanted = other->classNumber();
    const bool lookupFlag = provider() != nullptr;
    // The walk follows names through every provider, so a chain of names can
    // come back to one already followed (A's superclass B, B's A); it ends
    // there, since nothing further up can be reached. The names followed are
    // what is remembered, not the classes found: a provider may make a new
    // class adaptor for every lookup (so a circle would never meet the same
    // adaptor again), and an adaptor that has gone may leave its address to
    // the next one.
    std::set<std::string> followed;
    std::string next = superclassName_;
    for (;;) {
        if (!followed.insert(next).second) return false;
        data::Class found = data::lookupClass(next.c_str(), lookupFlag, nullptr, false);
        if (!found) return false;
        data_adaptor::Class* foundClass = found.adaptor();
        if (foundClass->classNumber() == wanted) return true;
        const char* above = foundClass->superclassName();
        if (above == nullptr) return false;
        next = above;
    }
}

void TransientClass::verifyProperty(const char*, data::DataSpecification*) {}

void TransientClass::setEqualTo(const data_adaptor::Adaptor& other) {
    const data::DataSpecification* theirs = other.specification(true);
    const data_adaptor::Class* otherClass = dynamic_cast<const data_adaptor::Class*>(&other);
    if (theirs == nullptr || theirs->logicalType() != data::LogicalType::Class || otherClass == nullptr)
        data::report(data::DataError::IncompatibleValue, textOf(theirs), textOf(specification(true)));
    if (otherClass == this) return;
    // A class that a provider has taken in is filed there by its name and
    // number, and only the provider changes it, under its lock: overwriting
    // it here would leave the provider's indexes answering for a class that
    // is no longer what they say.
    if (status_ != data::ClassStatus::Unactivated) data::report(data::DataError::CannotRepresentActivated);

    // Read everything first: `other` may be a stand-in that reports, and a
    // failed copy leaves this class as it was.
    std::string name = otherClass->name();
    const char* superclass = otherClass->superclassName();
    std::string superclassName = superclass ? superclass : "";
    const unsigned classNumber = otherClass->classNumber();
    // A number belongs to the one class its provider gave it to; an
    // unactivated copy that carried it would be a second class of that
    // number, and would share that class's cached object specification.
    if (classNumber != 0)
        data::report(data::DataError::InvalidArgument,
                     "A class numbered by a provider cannot be copied into another class", "other");
    auto& source = const_cast<data_adaptor::Class&>(*otherClass);
    std::vector<data::Attribute> copies;
    const unsigned count = source.numberOfAttributes();
    for (unsigned position = 0; position < count; ++position) {
        data_adaptor::Attribute* attribute = source.attribute(position);
        if (attribute == nullptr) continue;
        auto* copy = new TransientAttribute(attribute->name(), attribute->id(),
                                            attribute->attributeValueSpecification());
        copies.emplace_back(copy);
        copy->setDeclaringClassId(attribute->declaringClassId());
    }

    name_ = std::move(name);
    superclassName_ = std::move(superclassName);
    superclassNumber_ = 0;
    removeAllAttributes();
    for (const data::Attribute& copy : copies) {
        attributes_.push_back(static_cast<TransientAttribute*>(copy.adaptor()));
        attributesByName_[copy.name()] = copy;
    }
}

void TransientClass::addAttribute(const char* name, boost::intrusive_ptr<data::DataSpecification> valueSpecification) {
    addAttribute(name, static_cast<unsigned>(attributesByName_.size()) + 1, std::move(valueSpecification));
}

void TransientClass::addAttribute(const char* name, unsigned id,
                                  boost::intrusive_ptr<data::DataSpecification> valueSpecification) {
    auto* attribute = new TransientAttribute(name, id, std::move(valueSpecification));
    data::Attribute handle(attribute);
    attributes_.push_back(attribute);
    attributesByName_[attribute->name()] = handle;
}

bool TransientClass::hasAttribute(const char* name) const {
    return name != nullptr && attributesByName_.count(name) != 0;
}

void TransientClass::renameAttribute(const char* oldName, const char* newName) {
    auto found = attributesByName_.find(oldName);
    if (found == attributesByName_.end()) return;
    data::Attribute handle = found->second;
    attributesByName_.erase(found);
    attributesByName_[newName] = handle;
}

void TransientClass::removeAttribute(const char* name) {
    auto found = attributesByName_.find(name);
    if (found == attributesByName_.end()) return;
    auto* attribute = static_cast<TransientAttribute*>(found->second.adaptor());
    auto position = std::find(attributes_.begin(), attributes_.end(), attribute);
    if (position != attributes_.end()) attributes_.erase(position);
    // The handle filed by name keeps the attribute alive: erase it last.
    attributesByName_.erase(found);
}

void TransientClass::setSuperclassName(const char* name) {
    superclassName_ = name ? name : "";
    superclassNumber_ = 0;
}

void TransientClass::activate(unsigned classNumber, SchemaProvider* provider) {
    classNumber_ = classNumber;
    for (TransientAttribute* attribute : attributes_) attribute->setDeclaringClassId(classNumber);
    provider_ = provider;
    status_ = data::ClassStatus::Activated;
}

data::Class TransientClass::copyDefinition() const {
    auto* copy = new TransientClass(name_.c_str());
    data::Class handle(copy);
    copy->superclassName_ = superclassName_;
    copy->referenceable_ = referenceable_;
    for (TransientAttribute* attribute : attributes_) {
        data::Attribute twin(new TransientAttribute(attribute->name(), attribute->id(), attribute->valueSpecification()));
        copy->attributes_.push_back(static_cast<TransientAttribute*>(twin.adaptor()));
        copy->attributesByName_[attribute->name()] = twin;
    }
    return handle;
}

void TransientClass::removeAllAttributes() {
    attributes_.clear();
    attributesByName_.clear();
}

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
