// The stand-in edge provider plug-in's manager.
//
// It keeps the edge providers registered with it (not owning them), at most
// one per source class and attribute name, and the declarative providers
// added to it, in the order they came; it evaluates no expression. Asked
// for the edges of an object through an attribute, it hands the question
// to the registered provider for that attribute name whose source class
// is the nearest one that the object's class is a kind of, or else to its
// default provider, which follows reference attributes
// (ReferenceEdgeProvider.h); the edges found come back as the edge sequence
// of a new transient walk.
//
// The registrations are guarded by a lock of their own, which is never held
// while a provider runs. A call that may run a registered provider marks it
// in use until it ends, and withdrawing a provider waits for the calls of
// other threads that use it, so that its owner may destroy it as soon as
// unregisterEdgeProvider returns.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "EdgeProviderListing.h"
#include "ReferenceEdgeProvider.h"
#include "vela/edge_provider/EdgeProviderManagerBase.h"
#include "vela/edge_provider/OperatorExpression.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace edge_provider_plugin {

class EdgeProviderManager : public edge_provider::EdgeProviderManagerBase, public EdgeProviderListing {
public:
    // Makes the one manager and hands it to the data layer; called from the
    // plug-in's start-up code.
    static void install();

    // Refuses a null provider (DataError::NullGenerator), one with an empty
    // class or attribute (DataError::NullAdaptor with "Class" or
    // "Attribute"), and a second provider for the same class and attribute
    // names (DataError::DuplicateGenerator with the class number). The same
    // provider registered again changes nothing.
    void registerEdgeProvider(edge_provider::EdgeProvider* provider) override;

    // Withdraws `provider`; one that is not registered changes nothing.
    // Returns once no other thread is running it (a provider may withdraw
    // itself while it runs).
    void unregisterEdgeProvider(edge_provider::EdgeProvider* provider) override;

    // The provider that follows reference attributes.
    const edge_provider::EdgeProvider& defaultEdgeProvider() override;

    // Keeps the provider; an empty class or attribute reports
    // DataError::NullAdaptor, a null expression DataError::InvalidArgument.
    void addDeclarativeEdgeProvider(data::Class& sourceClass, data::Attribute& attribute,
                                    boost::intrusive_ptr<expression::OperatorExpression>& expression) override;
    void addDeclarativeEdgeProvider(data::Class& sourceClass, data::Attribute& attribute,
                                    const char* expression) override;

    // The edges of `object` through `attribute`, as described above. An
    // empty object or attribute reports DataError::NullAdaptor.
    data_adaptor::Sequence* edges(data::Object& object, data::Attribute& attribute, data::Class& firstClass,
                                  data::Class& secondClass, bool flag) override;

    std::vector<edge_provider::EdgeProvider*> registeredProviders() const override;
    std::vector<DeclarativeEdgeProvider> declarativeProviders() const override;

private:
    EdgeProviderManager();
    ~EdgeProviderManager() override;

    // The registered providers for one attribute name, marked in use while
    // this lives.
    class ProvidersInUse;

    // Among `candidates`, the provider that serves `object`: the one of the
    // nearest class on the object's superclass chain, or null.
    static const edge_provider::EdgeProvider* nearestFor(
        const data::Object& object, const std::vector<const edge_provider::EdgeProvider*>& candidates);

    void addDeclarative(DeclarativeEdgeProvider provider);

    // A registered provider with the names it was registered under, read
    // once so that no class is asked for its name under the lock.
    struct Registration {
        edge_provider::EdgeProvider* provider;
        std::string className;
        std::string attributeName;
    };

    mutable std::mutex lock_;
    std::vector<Registration> registered_;
    // The calls under way that may run each registered provider, and the
    // signal that one has ended.
    std::map<const edge_provider::EdgeProvider*, int> inUse_;
    std::condition_variable released_;
    std::vector<DeclarativeEdgeProvider> declarative_;
    const ReferenceEdgeProvider default_;
};

}  // namespace edge_provider_plugin
}  // namespace vela
