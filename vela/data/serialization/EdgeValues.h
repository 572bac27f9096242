// The members of an edge, shared by the JSON and NQ serializers: "from" and
// "fromClass", "attribute", then "edgeData" and "edgeDataClass" when the edge
// has edge data, then "to" and "toClass". Each end is its reference's
// identifier text and the name of its class; an end the edge does not have
// is null, as is the name of a class that cannot be told. Internal to the
// library.
#pragma once

#include <string>

#include "vela/data/DataError.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/serialization/ValueTexts.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

template <class Writer>
void writeEdgeMember(Writer& writer, const char* name) {
    writer.nextElement();
    writer.memberName(name);
}

template <class Writer>
void writeEdgeEnd(Writer& writer, const char* name, const char* className, const Reference& end) {
    std::string text;
    writeEdgeMember(writer, name);
    if (end && referenceText(end, text))
        writer.writeString(text.data(), text.size());
    else
        writer.put("null", 4);
    writeEdgeMember(writer, className);
    const Class endClass = end ? end.referencedObjectClass() : Class();
    writer.writeString(endClass ? endClass.name() : nullptr);
}

template <class Writer>
void writeEdgeMembers(Writer& writer, const Edge& edge) {
    if (!edge) report(DataError::NullAdaptor, "Edge");
    writeEdgeEnd(writer, "from", "fromClass", edge.fromReference());
    writeEdgeMember(writer, "attribute");
    const Attribute attribute = edge.attribute();
    writer.writeString(attribute ? attribute.name() : nullptr);
    if (edge.edgeData()) writeEdgeEnd(writer, "edgeData", "edgeDataClass", edge.edgeDataReference());
    writeEdgeEnd(writer, "to", "toClass", edge.toReference());
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
