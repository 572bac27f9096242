// The interface through which the edge provider plug-in makes itself known.
//
// The machinery that keeps edge providers, evaluates declarative ones and
// enumerates the edges of objects lives in the edge provider plug-in
// ("kaEdgeProvider125.dll", here libkaEdgeProvider125.so, next to
// libkaData125.so). The library loads it on the first use of any of the
// free functions of vela/edge_provider/EdgeProviders.h or of Object::edges;
// while it loads, the plug-in makes its manager, a subclass of this one, and
// hands it to setEdgeProviderManager. Every call is then forwarded to that
// manager. The library neither makes nor destroys the manager.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "vela/edge_provider/OperatorExpression.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {
class Attribute;
class Class;
class Object;
}  // namespace data

namespace data_adaptor {
class Sequence;
}

namespace edge_provider {

class EdgeProvider;

class VELA_API EdgeProviderManagerBase {
public:
    EdgeProviderManagerBase(const EdgeProviderManagerBase&) = delete;
    EdgeProviderManagerBase& operator=(const EdgeProviderManagerBase&) = delete;

    // Keeps `provider` (not null) until it is unregistered.
    virtual void registerEdgeProvider(EdgeProvider* provider) = 0;
    virtual void unregisterEdgeProvider(EdgeProvider* provider) = 0;

    // The provider used for attributes that no registered provider serves.
    virtual const EdgeProvider& defaultEdgeProvider() = 0;

    // Keeps a provider given as an expression, parsed or as text.
    virtual void addDeclarativeEdgeProvider(data::Class& sourceClass, data::Attribute& attribute,
                                            boost::intrusive_ptr<expression::OperatorExpression>& expression) = 0;
    virtual void addDeclarativeEdgeProvider(data::Class& sourceClass, data::Attribute& attribute,
                                            const char* expression) = 0;

    // A new sequence of Edge values: the edges of `object` through
    // `attribute`, as the plug-in reads the two classes and the flag; no
    // reference for the caller.
    virtual data_adaptor::Sequence* edges(data::Object& object, data::Attribute& attribute, data::Class& firstClass,
                                          data::Class& secondClass, bool flag) = 0;

protected:
    EdgeProviderManagerBase();
    virtual ~EdgeProviderManagerBase();

    // Makes `manager` the process's manager; the plug-in calls this from its
    // start-up code while the library loads it.
    static void setEdgeProviderManager(EdgeProviderManagerBase* manager);
};

}  // namespace edge_provider
}  // namespace vela
