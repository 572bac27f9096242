// Registering edge providers with the edge provider plug-in.
//
// Each function loads the edge provider plug-in on first use (see
// vela/edge_provider/EdgeProviderManagerBase.h) and forwards to the manager
// it made. When the plug-in cannot be loaded, or loads without making a
// manager, each reports DataError::UnableToLoadEdgeProvider with
// "kaEdgeProvider125.dll". A load that failed is tried again by the next
// call; a library that loaded without making a manager is not loaded again.
//
//     class Friends : public EdgeProvider { ... };
//     Friends friends(personClass, personClass.lookupAttribute("knows"));
//     registerEdgeProvider(&friends);
//     Sequence edges = alice.edges(knows, Class(), Class(), false);
//
// What the manager refuses (a second provider for the same class and
// attribute: DataError::DuplicateGenerator) passes on.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/edge_provider/EdgeProvider.h"
#include "vela/edge_provider/OperatorExpression.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace edge_provider {

class EdgeProviderManagerBase;

// Registers `provider`, which the caller keeps alive while it is
// registered. A null `provider` reports DataError::NullGenerator before
// anything is loaded.
VELA_API void registerEdgeProvider(EdgeProvider* provider);

// Withdraws a registered provider.
VELA_API void unregisterEdgeProvider(EdgeProvider* provider);

// The provider of attributes that no registered provider serves.
VELA_API const EdgeProvider& defaultEdgeProvider();

// Adds a provider given as an expression, as text or parsed.
VELA_API void addDeclarativeEdgeProvider(data::Class sourceClass, data::Attribute attribute, const char* expression);
VELA_API void addDeclarativeEdgeProvider(data::Class sourceClass, data::Attribute attribute,
                                         boost::intrusive_ptr<expression::OperatorExpression>& expression);

namespace details {

// The plug-in's manager, loading the plug-in on first use; errors as above.
VELA_API EdgeProviderManagerBase& edgeProviderManager();

}  // namespace details
}  // namespace edge_provider
}  // namespace vela
