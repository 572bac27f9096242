// The adaptor interface of edges: one link of an object graph.
//
// An edge connects a `from` object to a `to` object through an attribute
// (the link's name), optionally with an object that carries data about the
// link and with a label. Edges come from edge providers, from an object's
// edges and from vela::data::createEdge. Every edge has the standard Edge
// specification. Any two edges compare equal, so sets and maps treat all
// edges as one element.
#pragma once

#include <string>

#include "vela/data_adaptor/Adaptor.h"

namespace vela {
namespace data_adaptor {

class Object;
class Reference;
class Utf8String;

class VELA_API Edge : public Adaptor {
public:
    ~Edge() override;

    // 0 for any two edges.
    int compare(const Adaptor& other) const override;

    // Takes `other`'s four parts (shared, not copied). A value that is not an
    // edge reports DataError::IncompatibleValue.
    void setEqualTo(const Adaptor& other) override;

    // The attribute that names the link.
    Attribute* attribute() const override = 0;

    virtual void setFrom(Object* object) = 0;
    virtual void setAttribute(Attribute* attribute) = 0;
    virtual void setEdgeData(Object* object) = 0;
    virtual void setTo(Object* object) = 0;

    virtual Object* from() = 0;
    virtual Reference* fromReference() = 0;
    virtual Utf8String* label() = 0;
    virtual Object* edgeData() = 0;
    virtual Reference* edgeDataReference() = 0;
    virtual Object* to() = 0;
    virtual Reference* toReference() = 0;

    // The edge data's identifier (or, without edge data, the label's text)
    // followed by the `to` object's identifier, in decimal. An identifier
    // that is not an integer reports DataError::IncompatibleValue.
    virtual std::string hashCode();

protected:
    explicit Edge(const data_store::DataStoreAdaptor* dataStore);

private:
    const char* typeName() const override;
};

}  // namespace data_adaptor
}  // namespace vela
