#include "vela/data/CollectionSpecificationRegistry.h"

#include <map>
#include <string>
#include <vector>

#include <boost/thread/locks.hpp>

#include "vela/data/DataError.h"

namespace vela {
namespace data {

namespace {

struct Registry {
    boost::shared_mutex lock;
    // std::string orders by unsigned bytes: case-sensitive, byte-wise.
    std::map<std::string, const CollectionSpecification*> byName;
    std::vector<const CollectionSpecification*> inOrder;
    std::map<std::string, const CollectionSpecification*> byAlias;
};

// Built on first use and never destroyed. On first use, because builders
// may run from any unit's static start-up, in an order the platform does
// not fix; never destroyed, because registered specifications live for the
// whole process and may still be looked up from other units' static
// destructors.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

void requireText(const char* value, const char* name) {
    if (!value || !*value) report(DataError::InvalidArgument, "Null argument", name);
}

}  // namespace

boost::shared_mutex& CollectionRegistry::mutex() { return registry().lock; }

const CollectionSpecification* CollectionRegistry::lookup(const char* name) {
    requireText(name, "collectionName");
    Registry& r = registry();
    boost::shared_lock<boost::shared_mutex> lock(r.lock);
    const auto named = r.byName.find(name);
    if (named != r.byName.end()) return named->second;
    const auto aliased = r.byAlias.find(name);
    return aliased != r.byAlias.end() ? aliased->second : nullptr;
}

size_t CollectionRegistry::count() {
    Registry& r = registry();
    boost::shared_lock<boost::shared_mutex> lock(r.lock);
    return r.inOrder.size();
}

const CollectionSpecification* CollectionRegistry::get(size_t index) {
    Registry& r = registry();
    boost::shared_lock<boost::shared_mutex> lock(r.lock);
    const size_t size = r.inOrder.size();
    if (index >= size) report(DataError::OutOfRange, static_cast<int>(index), 0, static_cast<int>(size) - 1);
    return r.inOrder[index];
}

void CollectionRegistry::addAlias(const char* alias, const CollectionSpecification* specification) {
    requireText(alias, "alias");
    if (!specification) report(DataError::InvalidArgument, "Null argument", "specification");
    Registry& r = registry();
    // Readers go on while the alias is checked; only the insertion excludes
    // them. One upgrade owner at a time, so no other writer slips in between.
    boost::upgrade_lock<boost::shared_mutex> check(r.lock);
    if (r.byAlias.count(alias) != 0) report(DataError::DuplicateCollectionSpecification, alias);
    boost::upgrade_to_unique_lock<boost::shared_mutex> write(check);
    r.byAlias.emplace(alias, specification);
    const_cast<CollectionSpecification*>(specification)->addAlias(alias);
}

void CollectionRegistry::registerSpecification(const CollectionSpecification* specification) {
    if (!specification) report(DataError::InvalidArgument, "Null argument", "spec");
    Registry& r = registry();
    boost::upgrade_lock<boost::shared_mutex> check(r.lock);
    if (r.byName.count(specification->state_->name) != 0)
        report(DataError::DuplicateCollectionSpecification, specification->name());
    boost::upgrade_to_unique_lock<boost::shared_mutex> write(check);
    r.byName.emplace(specification->state_->name, specification);
    r.inOrder.push_back(specification);
}

}  // namespace data
}  // namespace vela
