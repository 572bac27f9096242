/*
 * Assembles a transient class definition behind a heap-allocated Class handle. The setters edit
 * that definition in place and return the builder, so calls chain; build() hands the class out and
 * leaves an empty handle behind. That empty handle is the only record that the class was built, so
 * it is tested before the definition is reached.
 */
#include "vela/schema_provider/ClassBuilder.h"

#include <cstring>
#include <memory>
#include <string>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/schema_provider/transient/TransientClass.h"

namespace vela {
namespace data {

namespace {

const std::size_t kMaximumClassNameLength = 500;

schema_provider::transient::TransientClass* definitionOf(const Class& theClass) {
    return static_cast<schema_provider::transient::TransientClass*>(theClass.adaptor());
}

}  // namespace

ClassBuilder::ClassBuilder(const char* name) : class_(nullptr) {
    std::unique_ptr<Class> theClass(new Class(new schema_provider::transient::TransientClass(name)));
    if (name == nullptr || *name == '\0') report(DataError::InvalidArgument, "NULL", "name");
    // The limit is inclusive: 500 characters pass, 501 are reported.
    if (std::strlen(name) > kMaximumClassNameLength) {
        const std::string start(name, kMaximumClassNameLength);
        report(DataError::ClassNameTooLong, start.c_str(), static_cast<int>(kMaximumClassNameLength));
    }
    // A report leaves by exception, and no destructor runs for a half-constructed builder, so
    // until here the unique_ptr has to own the handle.
    class_ = theClass.release();
}

// Copying a builder that has already built gives an empty handle, so the copy reports
// DuplicateBuild as well.
ClassBuilder::ClassBuilder(const ClassBuilder& other)
    : class_(new Class(*other.class_ ? definitionOf(*other.class_)->copyDefinition() : Class())) {}

ClassBuilder& ClassBuilder::operator=(const ClassBuilder& other) {
    if (this != &other) {
        // Each builder owns its own handle, on its own copy of the class, so
        // neither can release what the other holds.
        Class copy = *other.class_ ? definitionOf(*other.class_)->copyDefinition() : Class();
        *class_ = copy;
    }
    return *this;
}

ClassBuilder::~ClassBuilder() { delete class_; }

ClassBuilder& ClassBuilder::setEmbeddable() {
    if (!*class_) report(DataError::DuplicateBuild);
    definitionOf(*class_)->setReferenceable(false);
    return *this;
}

ClassBuilder& ClassBuilder::setSuperclass(const char* name) {
    if (!*class_) report(DataError::DuplicateBuild);
    definitionOf(*class_)->setSuperclassName(name);
    return *this;
}

ClassBuilder& ClassBuilder::addAttribute(const char* name, boost::intrusive_ptr<DataSpecification> specification) {
    if (name == nullptr || *name == '\0') report(DataError::NullValue);
    if (!*class_) report(DataError::DuplicateBuild);
    if (!specification) report(DataError::NullDataSpecification);
    // Needs the null test above, since it dereferences the specification.
    if (specification->specificationLevel() != DataSpecificationLevel::Access)
        report(DataError::AttributeSpecificationNotAccessLevel);
    schema_provider::transient::TransientClass* definition = definitionOf(*class_);
    if (definition->hasAttribute(name)) report(DataError::DuplicateAttributeName, name);
    definition->addAttribute(name, std::move(specification));
    return *this;
}

Class ClassBuilder::build() const {
    if (!*class_) report(DataError::DuplicateBuild);
    // This second handle keeps the class alive while the builder's own is emptied. A const method
    // can do that because only the pointer is const here, not the handle it points to.
    Class built = *class_;
    *class_ = Class();
    return built;
}

}  // namespace data
}  // namespace vela
