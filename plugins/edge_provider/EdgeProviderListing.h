// What the stand-in edge provider plug-in keeps, for whoever needs to list it.
//
// The plug-in's manager answers these besides the manager interface of the
// data layer. A program that knows it runs with this plug-in reaches them
// from the manager the data layer found:
//
//     auto* listing = dynamic_cast<const EdgeProviderListing*>(
//         &vela::edge_provider::details::edgeProviderManager());
//
// The interface is defined here alone (no function of it is compiled into
// the plug-in), so such a program needs this header and nothing else of the
// plug-in.
#pragma once

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/edge_provider/EdgeProvider.h"
#include "vela/edge_provider/OperatorExpression.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace edge_provider_plugin {

// A declarative provider as it was added: its expression as text, or parsed.
struct DeclarativeEdgeProvider {
    data::Class sourceClass;
    data::Attribute attribute;
    std::string text;
    boost::intrusive_ptr<expression::OperatorExpression> expression;
};

class EdgeProviderListing {
public:
    // The registered providers, in the order they came.
    virtual std::vector<edge_provider::EdgeProvider*> registeredProviders() const = 0;

    // The declarative providers, in the order they came.
    virtual std::vector<DeclarativeEdgeProvider> declarativeProviders() const = 0;

protected:
    ~EdgeProviderListing() = default;
};

}  // namespace edge_provider_plugin
}  // namespace vela
