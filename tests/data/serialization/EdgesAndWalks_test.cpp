// Edges and walks in JSON and NQ: an edge's ends as identifier texts with
// their class names, its attribute, its edge data when it has some, and a
// walk as an array (a WALK block) of its edges.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/serialization/SerializationTestSupport.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Walk.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_store/DataStoreAdaptor.h"
#include "vela/data_store/EdgeFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/Class.h"

using namespace serialization_test;
using namespace vela::data;
using collection_test::holding;

namespace {

// Asks the reference's own data store for the text, so the expected values follow whatever form
// that store gives its identifiers. The pointers are followed unchecked: pass only references that
// designate an object, not the ends of a bare edge.
std::string identifierOf(const Reference& reference) {
    std::ostringstream text;
    reference.adaptor()->dataStoreAdaptor()->identifierToString(reference.adaptor(), text);
    return text.str();
}

// Two edges that differ in one point: knows has no edge data, met carries lunch as its data.
struct Graph {
    Class person;
    Class meeting;
    Object alice, bob, carol, lunch;
    Edge knows, met;
};

Graph graph() {
    Graph g;
    const std::string personName = object_test::uniqueName("Person");
    // The attribute refers to the class being activated, by name, so persons can point at persons.
    g.person = object_test::activateClass(personName, {{"knows", object_test::referenceTo(personName)}});
    g.meeting = object_test::activateClass(object_test::uniqueName("Meeting"), {{"hour", object_test::int32()}});
    g.alice = createTransientObject(g.person);
    g.bob = createTransientObject(g.person);
    g.carol = createTransientObject(g.person);
    g.lunch = createTransientObject(g.meeting);
    const Attribute knows = g.person.attribute(0);
    // The arguments are start, attribute, edge data and end; the empty Object means no edge data.
    g.knows = createEdge(g.alice, knows, Object(), g.bob);
    // Starts at bob, where the first edge ends, so the two edges in this order form a connected
    // path for the walk test.
    g.met = createEdge(g.bob, knows, g.lunch, g.carol);
    return g;
}

TEST(EdgeText, EndsClassesAndAttribute) {
    const Graph g = graph();
    const std::string from = identifierOf(g.knows.fromReference());
    const std::string to = identifierOf(g.knows.toReference());
    const std::string person = g.person.name();
    const std::string text = json(holding(g.knows));
    // The whole text is compared, which fixes the order of the members and shows that an edge
    // without data leaves out edgeData and edgeDataClass instead of writing them as null.
    EXPECT_EQ(text, "{\"from\":\"" + from + "\",\"fromClass\":\"" + person + "\",\"attribute\":\"knows\",\"to\":\"" + to +
                        "\",\"toClass\":\"" + person + "\"}");
    EXPECT_EQ(parsed(text)["attribute"], "knows");
    EXPECT_EQ(nq(holding(g.knows)), "EDGE{from:'" + from + "',fromClass:'" + person + "',attribute:'knows',to:'" + to +
                                        "',toClass:'" + person + "'}");
}

TEST(EdgeText, EdgeDataWhenTheEdgeHasSome) {
    const Graph g = graph();
    const nlohmann::json members = parsed(json(holding(g.met)));
    EXPECT_EQ(members["edgeData"], identifierOf(g.met.edgeDataReference()));
    EXPECT_EQ(members["edgeDataClass"], g.meeting.name());
    EXPECT_EQ(members["from"], identifierOf(g.met.fromReference()));
    EXPECT_EQ(members["to"], identifierOf(g.met.toReference()));
    // The five members of a plain edge plus edgeData and edgeDataClass.
    EXPECT_EQ(members.size(), 7u);
    // Parsed JSON no longer shows the order of its members, so the place of the edge data is
    // checked in the NQ text: directly before "to".
    EXPECT_NE(nq(holding(g.met)).find(",edgeData:'" + identifierOf(g.met.edgeDataReference()) + "',edgeDataClass:'" +
                                      g.meeting.name() + "',to:"),
              std::string::npos);
}

TEST(WalkText, WalksAreArraysOfTheirEdges) {
    const Graph g = graph();
    Walk walk = createWalk();
    walk.append(g.knows);
    walk.append(g.met);
    const Variable v = holding(walk);
    const std::string text = json(v);
    const nlohmann::json steps = parsed(text);
    ASSERT_TRUE(steps.is_array()) << text;
    ASSERT_EQ(steps.size(), 2u);
    // Each step must equal what the edge gives when written alone, so a walk adds nothing to its
    // edges.
    EXPECT_EQ(steps[0], parsed(json(holding(g.knows))));
    EXPECT_EQ(steps[1], parsed(json(holding(g.met))));
    EXPECT_EQ(nq(v), "WALK{" + nq(holding(g.knows)) + "," + nq(holding(g.met)) + "}");
    // Another second argument may change the layout of the text, but not what it parses to.
    EXPECT_EQ(parsed(json(v, 1)), steps);

    EXPECT_EQ(json(holding(createWalk())), "[]");
    EXPECT_EQ(nq(holding(createWalk())), "WALK{}");
    SerializationController cancelled;
    cancelled.cancel();
    // Cancelled before the run starts: no edge is written, yet the array is still opened and
    // closed, so the text looks like that of an empty walk.
    EXPECT_EQ(json(v, 0, 0, &cancelled), "[]");
}

TEST(EdgeText, AnEdgeWithoutEndsWritesNull) {
    // Neither ends nor attribute are set. The five members are still written, each as an unquoted
    // null, while the edge data is left out as for any edge without it.
    const Edge bare = createEdge(Object(), Attribute(), Object(), Object());
    const std::string text = json(holding(bare));
    EXPECT_EQ(text, "{\"from\":null,\"fromClass\":null,\"attribute\":null,\"to\":null,\"toClass\":null}");
    parsed(text);
}

}  // namespace
