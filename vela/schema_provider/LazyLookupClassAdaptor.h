// The stand-in behind a class handle from a lazy lookup.
//
// lookupClass(name, ..., lazy = true) and lookupClass(number, true) answer a
// handle to one of these without looking anything up. On every use of the
// handle it tries to find an Activated class of its name (in its provider,
// or in every provider) or of its number; once one is found the handle holds
// that class instead (see Class::resolveIfNecessary). Until then it answers
// what it knows by itself: its name and number, ordering and identity; every
// other question reports DataError::NullClass.
#pragma once

#include <string>

#include "vela/data_adaptor/Class.h"

namespace vela {
namespace schema_provider {

class LazyLookupClassAdaptor : public data_adaptor::Class {
public:
    // Looks up `name` (not null) in `provider`, or in every provider when
    // that is null. The stand-in belongs to the provider's store, asked for
    // here (a provider may load its store to answer, and report when it
    // cannot); without a provider, or when the provider has no store, it
    // belongs to none and is deleted when its last handle goes.
    LazyLookupClassAdaptor(const char* name, bool lookupFlag, SchemaProvider* provider);
    // Looks up `classNumber`; the stand-in belongs to no store.
    explicit LazyLookupClassAdaptor(unsigned classNumber);
    ~LazyLookupClassAdaptor() override;

    // An adaptor of another logical type by that type (-1 when greater than
    // Class, 1 when smaller); a class by number (this number minus the
    // other's) or by name. With neither, DataError::NullClass.
    int compare(const data_adaptor::Adaptor& other) const override;
    void setEqualTo(const data_adaptor::Adaptor& other) override;

    // The name; found by number when it was looked up by number ("" when not
    // found). Without name or number, DataError::NullClass.
    const char* name() const override;
    // The number; found by name when it was looked up by name (0 when not
    // found). Without name or number, DataError::NullClass.
    unsigned classNumber() const override;
    schema_provider::SchemaProvider* provider() const override { return provider_; }
    bool isResolved() const override { return false; }
    // The Activated class of that number or name, or null; the class is
    // handed over as data_adaptor::Class::resolve says.
    data_adaptor::Class* resolve() override;

    // DataError::NullClass: the class has not been found.
    data::ClassStatus::type status() const override;
    const char* superclassName() const override;
    unsigned superclassNumber() const override;
    data_adaptor::Sequence* subclasses() override;
    data_adaptor::Attribute* lookupAttribute(unsigned id, unsigned declaringClassId) override;
    data_adaptor::Attribute* lookupAttribute(const char* name) override;
    unsigned numberOfAttributes() const override;
    data_adaptor::Attribute* attribute(unsigned position) override;
    bool isKindOf(const data_adaptor::Class* other) const override;
    unsigned shapeNumber() const override;
    bool isReferenceable() const override;
    void verifyProperty(const char* name, data::DataSpecification* specification) override;

private:
    [[noreturn]] static void reportNotFound();

    mutable std::string name_;
    mutable unsigned classNumber_;
    SchemaProvider* provider_;
    bool lookupFlag_;
};

}  // namespace schema_provider
}  // namespace vela
