// The edges that reference attributes stand for.
//
// The stand-in plug-in's default provider: for an attribute that holds a
// reference, or a list or set of references, each reference that designates
// an object that can be found gives one edge from the source object to
// that object, through the attribute, without edge data, in the order of
// the references. With a first class given, only targets of that class or
// a subclass count; the second class and the flag are not read. Null
// references and references whose object has gone give no edge; any other
// kind of attribute reports DataError::InvalidArgument.
#pragma once

#include "vela/edge_provider/EdgeProvider.h"

namespace vela {
namespace edge_provider_plugin {

class ReferenceEdgeProvider : public edge_provider::EdgeProvider {
public:
    // Serves every class and attribute: both handles are empty.
    ReferenceEdgeProvider();

    void collectEdges(data::Object& from, data::Attribute& attribute, data::Class& firstClass, data::Class& secondClass,
                      bool flag, edge_provider::EdgeCollector& collector) const override;

    const char* description() const override;
};

}  // namespace edge_provider_plugin
}  // namespace vela
