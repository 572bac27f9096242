// The process-wide registry of collection specifications.
//
// Specifications are registered by CollectionSpecificationBuilder and found
// by name or by alias (names and aliases are separate, case-sensitive
// name spaces; a name wins over an equal alias). Nothing is ever removed, so
// a pointer returned here stays valid for the life of the process. The
// library registers none itself; the data specification builders consult
// the registry whenever a list, set or map names a collection kind.
//
// Lookups share a reader-writer lock; registration and aliasing take it
// exclusively. It is safe to use from any thread, also during static
// start-up and shut-down.
#pragma once

#include <cstddef>

#include <boost/thread/shared_mutex.hpp>

#include "vela/data/CollectionSpecification.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {

class VELA_API CollectionRegistry {
public:
    CollectionRegistry() = delete;

    // The specification registered under `name`, else the one with that
    // alias, else null. A null or empty name reports DataError::InvalidArgument
    // ("Null argument", "collectionName").
    static const CollectionSpecification* lookup(const char* name);

    // The number of registered specifications.
    static size_t count();

    // The specification at `index` in registration order. An index not below
    // count() reports DataError::OutOfRange with the index, 0 and count() - 1.
    static const CollectionSpecification* get(size_t index);

    // Makes `alias` find `specification`. A null or empty alias reports
    // DataError::InvalidArgument ("Null argument", "alias"), a null
    // specification ("Null argument", "specification"); an alias already in
    // use reports DataError::DuplicateCollectionSpecification with the alias.
    static void addAlias(const char* alias, const CollectionSpecification* specification);

private:
    friend class CollectionSpecificationBuilder;
    friend class CollectionSpecification;

    // A null specification reports DataError::InvalidArgument ("Null
    // argument", "spec"); a name already registered reports
    // DataError::DuplicateCollectionSpecification with the name.
    static void registerSpecification(const CollectionSpecification* specification);

    // The lock of the registry, which also guards the alias lists of the
    // registered specifications.
    static boost::shared_mutex& mutex();
};

}  // namespace data
}  // namespace vela
