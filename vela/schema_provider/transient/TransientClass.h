// A class defined in memory.
//
// ClassBuilder makes TransientClass objects: Unactivated, number 0, known to
// no provider. A provider's activateClass numbers the class, stamps its
// attributes with that number and makes the class its own; from then on the
// provider changes it (renames, deletes) under its lock. A class that is
// still being built belongs to its builder's thread and is not locked.
//
// Attributes keep their order of addition (positions are indexes) and their
// ids run 1, 2, 3, ... The superclass is named by name and looked up across
// every provider only when it is needed; its number is cached once found.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data_adaptor/Class.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace schema_provider {
namespace transient {

class TransientAttribute;

class VELA_API TransientClass : public data_adaptor::Class {
public:
    // A new class called `name` (null is taken as ""), Unactivated,
    // referenceable, without superclass or attributes, numbered 0.
    explicit TransientClass(const char* name);
    ~TransientClass() override;

    TransientClass(const TransientClass&) = delete;
    TransientClass& operator=(const TransientClass&) = delete;

    // Makes this Unactivated class a copy of the class `other`: its name,
    // superclass and attributes (its number stays 0). Reports, changing
    // nothing: an adaptor whose specification is not of logical type Class,
    // DataError::IncompatibleValue; when this class has been activated (a
    // provider files it by name and number), DataError::CannotRepresentActivated;
    // when `other` has a class number, which would then belong to two
    // classes, DataError::InvalidArgument ("A class numbered by a provider
    // cannot be copied into another class", "other").
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    const char* name() const override { return name_.c_str(); }
    data::ClassStatus::type status() const override { return status_; }
    const char* superclassName() const override;
    unsigned superclassNumber() const override;
    data_adaptor::Sequence* subclasses() override;
    data_adaptor::Attribute* lookupAttribute(unsigned id, unsigned declaringClassId) override;
    data_adaptor::Attribute* lookupAttribute(const char* name) override;
    unsigned numberOfAttributes() const override { return static_cast<unsigned>(attributes_.size()); }
    data_adaptor::Attribute* attribute(unsigned position) override;
    // Through the superclass names, across every provider; a chain that comes
    // back to a name already followed ends with false.
    bool isKindOf(const data_adaptor::Class* other) const override;
    unsigned classNumber() const override { return classNumber_; }
    unsigned shapeNumber() const override { return classNumber_; }
    bool isReferenceable() const override { return referenceable_; }
    // Every property is allowed.
    void verifyProperty(const char* name, data::DataSpecification* specification) override;
    schema_provider::SchemaProvider* provider() const override { return provider_; }
    bool isResolved() const override { return true; }
    data_adaptor::Class* resolve() override { return nullptr; }

    // Building (ClassBuilder) and changing (the providers). No checks here:
    // the callers report what is wrong before they call.

    // Appends an attribute; its id is the number of named attributes plus 1.
    void addAttribute(const char* name, boost::intrusive_ptr<data::DataSpecification> valueSpecification);
    // Appends an attribute with the id it was given before, for a provider
    // that rebuilds a class it keeps.
    void addAttribute(const char* name, unsigned id, boost::intrusive_ptr<data::DataSpecification> valueSpecification);
    bool hasAttribute(const char* name) const;
    // Files the attribute called `oldName` under `newName`; the attribute
    // keeps its own name, id and position.
    void renameAttribute(const char* oldName, const char* newName);
    // Removes the attribute filed under `name`; later ones move forward.
    void removeAttribute(const char* name);
    // Null or "" removes the superclass; any change forgets the cached number.
    void setSuperclassName(const char* name);
    void setReferenceable(bool referenceable) { referenceable_ = referenceable; }

    // Gives the class its number and owner: its attributes are stamped with
    // the number and it becomes Activated.
    void activate(unsigned classNumber, schema_provider::SchemaProvider* provider);
    // The class becomes Deleted.
    void markDeleted() { status_ = data::ClassStatus::Deleted; }

    // A new, unactivated class with this class's definition (name,
    // superclass, referenceable flag, attributes), for copying a builder.
    data::Class copyDefinition() const;

private:
    void removeAllAttributes();

    std::string name_;
    std::string superclassName_;
    mutable unsigned superclassNumber_;
    unsigned classNumber_;
    data::ClassStatus::type status_;
    bool referenceable_;
    schema_provider::SchemaProvider* provider_;
    // Positions index this; the handles filed by name keep the attributes.
    std::vector<TransientAttribute*> attributes_;
    std::map<std::string, data::Attribute> attributesByName_;
};

}  // namespace transient
}  // namespace schema_provider
}  // namespace vela
