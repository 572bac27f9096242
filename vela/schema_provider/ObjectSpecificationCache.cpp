#include "vela/schema_provider/ObjectSpecificationCache.h"

#include <mutex>
#include <shared_mutex>

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data_adaptor/Class.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace schema_provider {
namespace detail {

ObjectSpecificationCache::ObjectSpecificationCache() = default;

ObjectSpecificationCache& ObjectSpecificationCache::instance() {
    // Built on first use: classes may ask for their specifications from the
    // start-up code of any unit, in whatever order those run. It is never
    // destroyed: its entries hold classes, and releasing a class hands it to
    // its store and takes this cache's lock, while the stores, the providers
    // and the cache itself are torn down at exit in an order that no unit
    // controls. The entries live as long as the process, as they should.
    static ObjectSpecificationCache* const cache = new ObjectSpecificationCache;
    return *cache;
}

data::DataSpecification* ObjectSpecificationCache::find(unsigned classNumber) {
    std::shared_lock<boost::shared_mutex> lock(mutex_);
    auto found = byClassNumber_.find(classNumber);
    return found == byClassNumber_.end() ? nullptr : found->second.get();
}

data::DataSpecification* ObjectSpecificationCache::insert(unsigned classNumber,
                                                         boost::intrusive_ptr<data::DataSpecification> specification) {
    // When another thread got there first its entry stays; the caller's
    // specification is then released after the lock, on the way out, since
    // releasing it releases a class.
    std::lock_guard<boost::shared_mutex> lock(mutex_);
    return byClassNumber_.emplace(classNumber, specification).first->second.get();
}

boost::intrusive_ptr<data::DataSpecification> buildObjectSpecification(data_adaptor::Class& theClass) {
    data::DataSpecificationBuilder<8192> builder;
    builder.setClass(data::Class(&theClass));
    return builder.build(data::DataSpecificationLevel::Access, false);
}

}  // namespace detail
}  // namespace schema_provider
}  // namespace vela
