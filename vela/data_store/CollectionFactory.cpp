/*
 * Wraps the list, set or map adaptor made for a specification in a client handle. The
 * specification goes down as a raw pointer, null included, so the caller's intrusive_ptr holds it
 * meanwhile.
 */
#include "vela/data_store/CollectionFactory.h"

#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data_store/FactoryAdaptors.h"

namespace vela {
namespace data {

List createList(const boost::intrusive_ptr<DataSpecification>& spec) {
    return List(data_store::details::createList(spec.get()));
}

Set createSet(const boost::intrusive_ptr<DataSpecification>& spec) {
    return Set(data_store::details::createSet(spec.get()));
}

Map createMap(const boost::intrusive_ptr<DataSpecification>& spec) {
    return Map(data_store::details::createMap(spec.get()));
}

}  // namespace data
}  // namespace vela
