/*
 * Forwards each call to the plug-in's manager, which edgeProviderManager() fetches anew every
 * time, loading the plug-in if no load has succeeded yet.
 */
#include "vela/edge_provider/EdgeProviders.h"

#include "vela/data/DataError.h"
#include "vela/edge_provider/EdgeProviderManagerBase.h"

namespace vela {
namespace edge_provider {

void registerEdgeProvider(EdgeProvider* provider) {
    if (provider == nullptr) data::report(data::DataError::NullGenerator);
    details::edgeProviderManager().registerEdgeProvider(provider);
}

void unregisterEdgeProvider(EdgeProvider* provider) { details::edgeProviderManager().unregisterEdgeProvider(provider); }

const EdgeProvider& defaultEdgeProvider() { return details::edgeProviderManager().defaultEdgeProvider(); }

void addDeclarativeEdgeProvider(data::Class sourceClass, data::Attribute attribute, const char* expression) {
    // The by-value parameters give the manager's non-const references something to bind to;
    // changes to these handles stay in the copies.
    details::edgeProviderManager().addDeclarativeEdgeProvider(sourceClass, attribute, expression);
}

void addDeclarativeEdgeProvider(data::Class sourceClass, data::Attribute attribute,
                                boost::intrusive_ptr<expression::OperatorExpression>& expression) {
    // Unlike the two handles, `expression` is the caller's own pointer, so a manager that reseats
    // it changes the caller's.
    details::edgeProviderManager().addDeclarativeEdgeProvider(sourceClass, attribute, expression);
}

}  // namespace edge_provider
}  // namespace vela
