// Defining a new class in memory.
//
// A ClassBuilder names the class, optionally names a superclass, marks the
// class embeddable and adds typed attributes, then build() hands the class
// out. The class is Unactivated with class number 0 and known to no provider;
// hand it to a provider's activateClass to number it and make it findable:
//
//     Class person = ClassBuilder("demo.Person")
//                        .addAttribute("name", nameSpecification)
//                        .addAttribute("age", ageSpecification)
//                        .build();
//     SchemaProvider::transientProvider()->activateClass(person);
//
// A builder builds once; every change or build() after that reports
// DataError::DuplicateBuild. A failed call leaves the class as it was.
// Copying a builder copies the class under construction, so the two builders
// go on independently.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {

class DataSpecification;

class VELA_API ClassBuilder {
public:
    // Starts a class called `name`. A null or empty name reports
    // DataError::InvalidArgument ("NULL", "name"); a name longer than 500
    // characters reports DataError::ClassNameTooLong with its first 500.
    explicit ClassBuilder(const char* name);
    ClassBuilder(const ClassBuilder& other);
    ClassBuilder& operator=(const ClassBuilder& other);
    ~ClassBuilder();

    // Objects of the class cannot be referenced. After build() reports
    // DataError::DuplicateBuild.
    ClassBuilder& setEmbeddable();

    // Names the superclass, which is looked up only when needed; null or ""
    // removes it. After build() reports DataError::DuplicateBuild.
    ClassBuilder& setSuperclass(const char* name);

    // Adds an attribute at the next position (ids run 1, 2, 3, ...). Reports,
    // in this order: DataError::NullValue for a null or empty name,
    // DataError::DuplicateBuild after build(), DataError::NullDataSpecification
    // for a null specification, DataError::AttributeSpecificationNotAccessLevel
    // for a specification that is not at level Access, and
    // DataError::DuplicateAttributeName for a name the class already has.
    ClassBuilder& addAttribute(const char* name, boost::intrusive_ptr<DataSpecification> specification);

    // The class; the builder is done afterwards. A second call reports
    // DataError::DuplicateBuild.
    Class build() const;

private:
    // The class under construction; empty once built.
    Class* class_;
};

}  // namespace data
}  // namespace vela
