/*
 * Chooses the C++ container class for a collection specification in two steps: the logical type
 * selects list, set or map, then the element kind, and for maps the key kind, selects how values
 * are stored. Lists and sets share one template helper, while maps have their own. Each new
 * collection receives the specification and the one transient store.
 */
#include "vela/data_store/transient/TransientCollectionFactory.h"

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data_store/transient/AccessorValue.h"
#include "vela/data_store/transient/BasicValue.h"
#include "vela/data_store/transient/CollectionSupport.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientList.h"
#include "vela/data_store/transient/TransientMap.h"
#include "vela/data_store/transient/TransientSet.h"

namespace vela {
namespace data_store {
namespace transient {
namespace details {

namespace {

// Collection is itself a template with one value parameter, which fits lists and sets; a map takes
// two and cannot pass through here.
template <template <class> class Collection>
data_adaptor::Adaptor* byElementKind(data::DataSpecification* spec, data::DataSpecification* element) {
    // A plain pointer is enough, since the store instance is never destroyed and so outlives the
    // collection.
    const DataStoreAdaptor* store = &TransientDataStore::instance();
    if (isBasicSpecification(element)) return new Collection<BasicValue>(spec, store);
    return new Collection<AccessorValue>(spec, store);
}

data_adaptor::Adaptor* newMap(data::DataSpecification* spec) {
    const DataStoreAdaptor* store = &TransientDataStore::instance();
    const bool basicKeys = isBasicSpecification(keySpecificationOf(spec));
    const bool basicValues = isBasicSpecification(elementSpecificationOf(spec, data::LogicalType::Map));
    // The tests run from both kinds Basic to neither. With Basic keys and String elements, the
    // first test fails and the second picks TransientMap<BasicValue, AccessorValue>.
    if (basicKeys && basicValues) return new TransientMap<BasicValue, BasicValue>(spec, store);
    if (basicKeys) return new TransientMap<BasicValue, AccessorValue>(spec, store);
    if (basicValues) return new TransientMap<AccessorValue, BasicValue>(spec, store);
    return new TransientMap<AccessorValue, AccessorValue>(spec, store);
}

}  // namespace

data_adaptor::Adaptor* createTransientCollection(data::DataSpecification* spec) {
    // Must come before the switch, which reads the logical type through spec.
    if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
    switch (spec->logicalType()) {
        case data::LogicalType::List:
            return byElementKind<TransientList>(spec, elementSpecificationOf(spec, data::LogicalType::List));
        case data::LogicalType::Set:
            return byElementKind<TransientSet>(spec, elementSpecificationOf(spec, data::LogicalType::Set));
        case data::LogicalType::Map: return newMap(spec);
        default:
            data::report(data::DataError::WrongLogicalType, data::LogicalType::toString(spec->logicalType()),
                         data::LogicalType::toString(data::LogicalType::Collection));
    }
}

}  // namespace details
}  // namespace transient
}  // namespace data_store
}  // namespace vela
