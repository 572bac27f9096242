// The handle of an edge: one link of an object graph.
//
// An Edge handle holds one counted reference to a data_adaptor::Edge, or
// none, and forwards to it. An edge connects its `from` object to its `to`
// object through an attribute, optionally with an object that carries data
// about the link; its label names the link (for a transient edge, the
// attribute's name). Edges are made by createEdge
// (vela/data_store/EdgeFactory.h), found in walks and handed out by the edge
// providers (Object::edges).
//
//     Edge knows = createEdge(alice, knowsAttribute, Object(), bob);
//     Object friendOfAlice = knows.to();
//
// Every operation reports DataError::NullAdaptor with "Edge" on an empty
// handle; each part comes back in a new handle, empty when the edge has no
// such part.
#pragma once

#include <string>

#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Edge;
}

namespace data {

class Attribute;
class Object;
class Reference;
class Utf8String;

class VELA_API Edge : public Accessor {
public:
    Edge();
    // Takes one reference on `adaptor` when it is not null.
    explicit Edge(data_adaptor::Edge* adaptor);
    Edge(const Edge& other);
    Edge(Edge&& other);
    Edge& operator=(const Edge& other);
    Edge& operator=(Edge&& other);
    ~Edge() override;

    // Where the edge starts, and a reference to it; the same reference each
    // time for a transient edge, made by the object's own store.
    Object from() const;
    Reference fromReference() const;

    // The attribute that names the link.
    Attribute attribute() const;

    // The edge's label (for a transient edge, its attribute's name).
    Utf8String label() const;

    // The object that carries data about the link, and a reference to it.
    Object edgeData() const;
    Reference edgeDataReference() const;

    // Where the edge ends, and a reference to it.
    Object to() const;
    Reference toReference() const;

    // The edge data's identifier, or without edge data the label's text,
    // followed by the `to` object's identifier, in decimal.
    std::string hashCode() const;

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Edge".
    data_adaptor::Edge* adaptor() const;

    // Calls the visitor's visit(const Edge&) with this handle.
    void accept(DataVisitor& visitor) override;
};

}  // namespace data
}  // namespace vela
