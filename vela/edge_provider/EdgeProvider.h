// A generator of edges for one attribute of one class.
//
// Edges between objects need not be stored: an edge provider generates the
// edges of an object of its source class (or a subclass) for its source
// attribute. Providers are registered with the edge provider plug-in
// (registerEdgeProvider in vela/edge_provider/EdgeProviders.h), which asks
// the matching one whenever Object::edges is called for that attribute.
//
// A provider is a value: copies share the class and the attribute. The
// plug-in keeps the providers registered with it without owning them; the
// application keeps each alive while it is registered and destroys it
// through its own type (the destructor is not virtual).
#pragma once

#include "vela/platform/Export.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {
class Object;
}

namespace edge_provider {

class EdgeCollector;

class VELA_API EdgeProvider {
public:
    EdgeProvider(const EdgeProvider& other);
    EdgeProvider& operator=(const EdgeProvider& other);
    ~EdgeProvider();

    // Copies of the handles the provider was made for.
    data::Class sourceClass() const;
    data::Attribute sourceAttribute() const;

    // Hands `collector` each edge from `from` through `attribute` that this
    // provider knows. The two classes and the flag are the caller's
    // arguments to Object::edges, to be read as the provider documents.
    virtual void collectEdges(data::Object& from, data::Attribute& attribute, data::Class& firstClass,
                              data::Class& secondClass, bool flag, EdgeCollector& collector) const = 0;

    // A short text that names the provider in listings and reports.
    virtual const char* description() const = 0;

protected:
    EdgeProvider(data::Class sourceClass, data::Attribute sourceAttribute);

private:
    data::Class sourceClass_;
    data::Attribute sourceAttribute_;
};

}  // namespace edge_provider
}  // namespace vela
