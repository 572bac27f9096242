/*
 * Finds the edges of an object through an attribute by picking one provider, running it and
 * gathering what it reports in a walk. edges() first builds a ProvidersInUse, which copies the
 * candidates for the attribute name under lock_ and counts them in inUse_; nearestFor then chooses
 * among them, and the chosen provider runs with the lock released. unregisterEdgeProvider works
 * against those counts: it removes the entry, then waits on released_ until only its own thread's
 * uses are left. Declarative providers are kept and listed but play no part in edges().
 */
#include "EdgeProviderManager.h"

#include <algorithm>
#include <string>

#include "vela/data/DataError.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Walk.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/EdgeFactory.h"
#include "vela/edge_provider/EdgeCollector.h"

namespace vela {
namespace edge_provider_plugin {

namespace {

// Appends every edge it is given to a walk.
class WalkCollector : public edge_provider::EdgeCollector {
public:
    explicit WalkCollector(data::Walk& walk) : walk_(walk) {}
    void collect(const data::Edge& edge) override { walk_.append(edge); }

private:
    // Held by reference, so the walk must outlive the collector; edges() declares the walk first.
    data::Walk& walk_;
};

// The class is tested first, so when both are empty the error names "Class".
void requireParts(const data::Class& sourceClass, const data::Attribute& attribute) {
    if (!sourceClass) data::report(data::DataError::NullAdaptor, "Class");
    if (!attribute) data::report(data::DataError::NullAdaptor, "Attribute");
}

// The providers that calls on this thread are using, one entry per call:
// a provider that withdraws itself while it runs must not wait for its own
// call to end.
thread_local std::vector<const edge_provider::EdgeProvider*> usedOnThisThread;

// Hands out the adaptor of `sequence` without a reference, as a manager's
// edges() does, once the handle lets go of it.
data_adaptor::Sequence* withoutReference(data::Sequence sequence) {
    data_adaptor::Sequence* adaptor = sequence.adaptor();
    // The extra reference keeps the adaptor alive while the handle lets go. If the handle held the
    // only one, the count runs 1, 2, 1, 0; the last step must not destroy the adaptor, which is
    // still returned. The caller has to take a reference of its own.
    adaptor->addRef();
    sequence = data::Sequence();
    adaptor->removeRef(true);
    return adaptor;
}

}  // namespace

void EdgeProviderManager::install() {
    // Lives as long as the process: the data layer never destroys it, and
    // the plug-in is never unloaded.
    static EdgeProviderManager* const manager = new EdgeProviderManager;
    // A second call finds the same manager and hands it over again.
    setEdgeProviderManager(manager);
}

EdgeProviderManager::EdgeProviderManager() = default;

EdgeProviderManager::~EdgeProviderManager() = default;

void EdgeProviderManager::registerEdgeProvider(edge_provider::EdgeProvider* provider) {
    // This relies on report leaving by an exception, since the next line uses the pointer.
    if (provider == nullptr) data::report(data::DataError::NullGenerator);
    // The provider and its class are questioned before the lock is taken, as both may run code
    // outside this manager.
    const data::Class sourceClass = provider->sourceClass();
    const data::Attribute attribute = provider->sourceAttribute();
    requireParts(sourceClass, attribute);
    const std::string className = sourceClass.name();
    const std::string attributeName = attribute.name();

    std::unique_lock<std::mutex> guard(lock_);
    for (const Registration& kept : registered_) {
        // Tested before the names: otherwise a provider registered again would clash with its own
        // entry.
        if (kept.provider == provider) return;
        if (kept.className == className && kept.attributeName == attributeName) {
            // The lock is dropped first, so neither classNumber() nor the reporting runs under it.
            guard.unlock();
            data::report(data::DataError::DuplicateGenerator, static_cast<int>(sourceClass.classNumber()));
        }
    }
    registered_.push_back({provider, className, attributeName});
}

void EdgeProviderManager::unregisterEdgeProvider(edge_provider::EdgeProvider* provider) {
    std::unique_lock<std::mutex> guard(lock_);
    // Removing the entry first means that no new call can pick the provider up, so the count
    // waited on below can only fall. A provider that is not registered removes nothing, yet the
    // wait still covers calls that began before an earlier withdrawal.
    registered_.erase(std::remove_if(registered_.begin(), registered_.end(),
                                     [provider](const Registration& kept) { return kept.provider == provider; }),
                      registered_.end());
    // The uses on this thread cannot end while it waits here, so they are left out. With one call
    // on this thread and one on another, the count is 2 and ownUses is 1: the wait ends when the
    // count reaches 1.
    const auto ownUses = std::count(usedOnThisThread.begin(), usedOnThisThread.end(), provider);
    released_.wait(guard, [&] {
        const auto uses = inUse_.find(provider);
        return uses == inUse_.end() || uses->second <= ownUses;
    });
}

const edge_provider::EdgeProvider& EdgeProviderManager::defaultEdgeProvider() { return default_; }

void EdgeProviderManager::addDeclarative(DeclarativeEdgeProvider provider) {
    std::lock_guard<std::mutex> guard(lock_);
    declarative_.push_back(std::move(provider));
}

void EdgeProviderManager::addDeclarativeEdgeProvider(data::Class& sourceClass, data::Attribute& attribute,
                                                     boost::intrusive_ptr<expression::OperatorExpression>& expression) {
    requireParts(sourceClass, attribute);
    if (!expression) data::report(data::DataError::InvalidArgument, "Null argument", "expression");
    // A parsed provider has an empty text; one added as text has a null expression. A reader tells
    // them apart by the expression, as the text given may itself be empty.
    addDeclarative({sourceClass, attribute, std::string(), expression});
}

void EdgeProviderManager::addDeclarativeEdgeProvider(data::Class& sourceClass, data::Attribute& attribute,
                                                     const char* expression) {
    requireParts(sourceClass, attribute);
    if (expression == nullptr) data::report(data::DataError::InvalidArgument, "Null argument", "expression");
    addDeclarative({sourceClass, attribute, expression, nullptr});
}

// Marks every candidate for the attribute name, not just the one that will run, because nearestFor
// calls sourceClass() on each of them. It must be destroyed on the thread that made it, and nested
// ones in reverse order.
class EdgeProviderManager::ProvidersInUse {
public:
    ProvidersInUse(EdgeProviderManager& manager, const std::string& attributeName) : manager_(manager) {
        {
            std::lock_guard<std::mutex> guard(manager_.lock_);
            for (const Registration& kept : manager_.registered_) {
                if (kept.attributeName != attributeName) continue;
                providers_.push_back(kept.provider);
                ++manager_.inUse_[kept.provider];
            }
        }
        usedOnThisThread.insert(usedOnThisThread.end(), providers_.begin(), providers_.end());
    }

    ~ProvidersInUse() {
        if (providers_.empty()) return;
        // This call's entries are the last ones, since calls nested in it have already removed
        // theirs. With two entries from an outer call and one from an inner one, the size goes
        // from 3 to 2 and then to 0.
        usedOnThisThread.resize(usedOnThisThread.size() - providers_.size());
        {
            std::lock_guard<std::mutex> guard(manager_.lock_);
            for (const edge_provider::EdgeProvider* provider : providers_) {
                const auto uses = manager_.inUse_.find(provider);
                // Dropping the entry at zero keeps only providers in use in the map, which is why
                // the wait above takes a missing entry as free.
                if (--uses->second == 0) manager_.inUse_.erase(uses);
            }
        }
        // All waiters are woken, as several threads may be withdrawing different providers; each
        // checks its own count again.
        manager_.released_.notify_all();
    }

    // A copy would lower the same counts a second time.
    ProvidersInUse(const ProvidersInUse&) = delete;
    ProvidersInUse& operator=(const ProvidersInUse&) = delete;

    const std::vector<const edge_provider::EdgeProvider*>& providers() const { return providers_; }

private:
    EdgeProviderManager& manager_;
    std::vector<const edge_provider::EdgeProvider*> providers_;
};

const edge_provider::EdgeProvider* EdgeProviderManager::nearestFor(
    const data::Object& object, const std::vector<const edge_provider::EdgeProvider*>& candidates) {
    if (candidates.empty()) return nullptr;
    // Class questions may ask the schema providers: not under the lock.
    const data::Class objectClass = object.getClass(true);
    if (!objectClass) return nullptr;
    // The classes that serve the object are all on its superclass chain; the
    // nearest one is a kind of each of the others, whatever order they were
    // registered in.
    const edge_provider::EdgeProvider* nearest = nullptr;
    data::Class nearestClass;
    for (const edge_provider::EdgeProvider* candidate : candidates) {
        const data::Class candidateClass = candidate->sourceClass();
        if (!objectClass.isKindOf(candidateClass)) continue;
        // For an object of class C, derived from B, derived from A, and candidates in the order A,
        // C, B: A is taken, C replaces it as a kind of A, and B is passed over because it is no
        // kind of C.
        if (nearest != nullptr && !candidateClass.isKindOf(nearestClass)) continue;
        nearest = candidate;
        nearestClass = candidateClass;
    }
    return nearest;
}

data_adaptor::Sequence* EdgeProviderManager::edges(data::Object& object, data::Attribute& attribute,
                                                   data::Class& firstClass, data::Class& secondClass, bool flag) {
    if (!object) data::report(data::DataError::NullAdaptor, "Object");
    if (!attribute) data::report(data::DataError::NullAdaptor, "Attribute");
    // Has to live until collectEdges is done. As a local it also gives up its marks when the
    // provider throws.
    const ProvidersInUse candidates(*this, attribute.name());
    const edge_provider::EdgeProvider* provider = nearestFor(object, candidates.providers());
    // The default provider needs no mark: it is a member of the manager and cannot be withdrawn.
    if (provider == nullptr) provider = &default_;

    data::Walk walk = data::createWalk();
    WalkCollector collector(walk);
    provider->collectEdges(object, attribute, firstClass, secondClass, flag, collector);
    return withoutReference(walk.edges());
}

std::vector<edge_provider::EdgeProvider*> EdgeProviderManager::registeredProviders() const {
    std::vector<edge_provider::EdgeProvider*> providers;
    std::lock_guard<std::mutex> guard(lock_);
    for (const Registration& kept : registered_) providers.push_back(kept.provider);
    return providers;
}

std::vector<DeclarativeEdgeProvider> EdgeProviderManager::declarativeProviders() const {
    std::lock_guard<std::mutex> guard(lock_);
    // The copy is made while the lock is held, so the caller gets a list that later additions do
    // not touch.
    return declarative_;
}

}  // namespace edge_provider_plugin
}  // namespace vela
