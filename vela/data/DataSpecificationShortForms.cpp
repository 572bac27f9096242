/*
 * Wraps the specification builders in single calls: each function fills a fresh builder, builds at
 * Access level and returns the counted result. Nothing is checked here, so errors for null or
 * unsuitable arguments come from the builder.
 */
#include "vela/data/DataSpecificationShortForms.h"

#include "vela/data/DataSpecificationBuilder.h"

namespace vela {
namespace data {

boost::intrusive_ptr<DataSpecification> listOf(const boost::intrusive_ptr<DataSpecification>& element) {
    return DataSpecificationBuilder<16384>().setElementSpecification(element).build(DataSpecificationLevel::Access);
}

boost::intrusive_ptr<DataSpecification> setOf(const boost::intrusive_ptr<DataSpecification>& element) {
    return DataSpecificationBuilder<32768>().setElementSpecification(element).build(DataSpecificationLevel::Access);
}

// The value goes in as the element specification because a map facet keeps its value there; only
// the key has a setter of its own.
boost::intrusive_ptr<DataSpecification> mapOf(const boost::intrusive_ptr<DataSpecification>& key,
                                              const boost::intrusive_ptr<DataSpecification>& value) {
    return DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(DataSpecificationLevel::Access);
}

boost::intrusive_ptr<DataSpecification> referenceTo(const char* className) {
    // The builder keeps a null name as no name, which its build reports as
    // a missing class.
    return DataSpecificationBuilder<4096>().setReferencedClass(className).build(DataSpecificationLevel::Access);
}

}  // namespace data
}  // namespace vela
