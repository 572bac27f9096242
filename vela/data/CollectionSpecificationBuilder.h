// Making and registering a collection specification.
//
// A builder collects a name, a description, a data specification, the
// characteristics and the access kinds, and buildAndRegister() turns them
// into a CollectionSpecification entered in CollectionRegistry. A builder is
// good for one buildAndRegister(); every later call on it reports
// DataError::BuilderReuse. Like the data specification builders it is a
// plain value for one thread.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/data/CollectionSpecification.h"
#include "vela/data/DataSpecification.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class VELA_API CollectionSpecificationBuilder {
public:
    CollectionSpecificationBuilder();
    ~CollectionSpecificationBuilder();
    CollectionSpecificationBuilder(const CollectionSpecificationBuilder&) = delete;
    CollectionSpecificationBuilder& operator=(const CollectionSpecificationBuilder&) = delete;

    // A null or empty text reports DataError::InvalidArgument ("Null
    // argument", "name" / "description"); then a used-up builder reports
    // DataError::BuilderReuse.
    CollectionSpecificationBuilder& setName(const char* name);
    CollectionSpecificationBuilder& setDescription(const char* description);
    // A null pointer reports DataError::InvalidArgument ("Null argument",
    // "specification"); then the reuse check.
    CollectionSpecificationBuilder& setDataSpecification(boost::intrusive_ptr<DataSpecification> specification);

    // The setters below report DataError::BuilderReuse on a used-up builder.
    // The characteristics become the lowest 5 bits of `characteristics`.
    CollectionSpecificationBuilder& setCharacteristics(CollectionCharacteristics::type characteristics);
    CollectionSpecificationBuilder& setElementsAreOrdered();
    CollectionSpecificationBuilder& setElementsAreUnique();
    CollectionSpecificationBuilder& setHasContiguousStorage();
    CollectionSpecificationBuilder& setSizeIsFixed();
    CollectionSpecificationBuilder& setCapacityIsFixed();
    // The access becomes the lowest 4 bits of `access`.
    CollectionSpecificationBuilder& setAccess(CollectionAccess::type access);
    CollectionSpecificationBuilder& setSupportsIteratorAccess();
    CollectionSpecificationBuilder& setSupportsIndexedAccess();
    CollectionSpecificationBuilder& setSupportsKeyedAccess();
    CollectionSpecificationBuilder& setSupportsRangeAccess();

    // Makes the specification and registers it. Reports DataError::BuilderReuse
    // on a used-up builder; DataError::MissingValue with "name",
    // "description" or "data specification" (in that order) for what is
    // missing; DataError::DuplicateCollectionSpecification when the name is
    // taken (the builder is used up all the same). The specification stays
    // registered for the life of the process.
    const CollectionSpecification* buildAndRegister();

private:
    void validateBuilder() const;
    static void validateStringParameter(const char* value, const char* name);

    CollectionSpecificationState* state_;
};

}  // namespace data
}  // namespace vela
