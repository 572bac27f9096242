// Transient edges and walks: labels and end references of edges, the
// growth and the copying of walks, their edge sequences, and how they
// compare, copy and are visited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Edge.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Walk.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_adaptor/Walk.h"
#include "vela/data_store/EdgeFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/transient/EdgeSequence.h"
#include "vela/data_store/transient/TransientDataStore.h"
#include "vela/data_store/transient/TransientEdge.h"
#include "vela/data_store/transient/TransientWalk.h"

using namespace object_test;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Edge;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Sequence;
using vela::data::Variable;
using vela::data::Walk;
using vela::data::createEdge;
using vela::data::createWalk;
using vela::data_store::transient::TransientDataStore;
using vela::data_store::transient::TransientEdge;
using vela::data_store::transient::TransientWalk;

namespace {

// The text of an edge's label ("" for a label without contents).
std::string labelOf(const Edge& edge) {
    const char* text = edge.label().get();
    // A std::string must not be built from a null pointer, so a label without text is turned into
    // "" here.
    return text != nullptr ? text : "";
}

const TransientDataStore& store() { return TransientDataStore::instance(); }

// The edges a sequence yields, until it ends.
std::vector<vela::data_adaptor::Edge*> walked(Sequence sequence) {
    // These pointers own nothing; they serve for comparing identities while the walk that holds
    // the edges is alive. A new sequence stands before its first edge, so next() has to come
    // before current().
    std::vector<vela::data_adaptor::Edge*> edges;
    while (sequence.next()) edges.push_back(Access::get<Edge>(sequence.current()).adaptor());
    return edges;
}

// Edges are compared by adaptor address because compare() answers 0 for any two edges and could
// not tell a right one from a wrong one.
std::vector<vela::data_adaptor::Edge*> adaptorsOf(const std::vector<Edge>& edges) {
    std::vector<vela::data_adaptor::Edge*> adaptors;
    for (const Edge& edge : edges) adaptors.push_back(edge.adaptor());
    return adaptors;
}

// Gives each test a class of its own whose objects can refer to one another, and three objects of
// it. The members depend on their order of declaration: the class needs the name, and the
// attributes and objects need the class.
class TransientEdges : public ::testing::Test {
protected:
    const std::string personName = uniqueName("Person");
    // Both reference attributes name the class being defined, by its name, since the class itself
    // does not exist yet at this point.
    const Class person =
        activateClass(personName, {{"age", int32()}, {"knows", referenceTo(personName)}, {"likes", referenceTo(personName)}});
    const Attribute knows = person.lookupAttribute("knows");
    const Attribute likes = person.lookupAttribute("likes");
    Object alice = vela::data::createTransientObject(person);
    Object bob = vela::data::createTransientObject(person);
    Object carol = vela::data::createTransientObject(person);

    // Passes an empty Object as edge data, so edges made here have none; tests that need data call
    // createEdge themselves.
    Edge edge(const Object& from, const Object& to) { return createEdge(from, knows, Object(), to); }
};

TEST_F(TransientEdges, TheLabelIsTheNameOfTheAttribute) {
    Edge linked = edge(alice, bob);
    EXPECT_EQ(labelOf(linked), "knows");
    EXPECT_EQ(linked.attribute().adaptor(), knows.adaptor());
    // Setting an attribute also replaces the label by the name of the new attribute.
    linked.adaptor()->setAttribute(likes.adaptor());
    EXPECT_EQ(labelOf(linked), "likes");
    // Taking the attribute away leaves the label as it was.
    linked.adaptor()->setAttribute(nullptr);
    EXPECT_FALSE(linked.attribute());
    EXPECT_EQ(labelOf(linked), "likes");

    const Edge unnamed = createEdge(alice, Attribute(), Object(), bob);
    EXPECT_EQ(labelOf(unnamed), "");
    EXPECT_TRUE(unnamed.label().empty());
    // Even without an attribute the label is a real, empty string of the transient store and not
    // an empty handle, so its adaptor can be used.
    EXPECT_EQ(unnamed.label().adaptor()->dataStoreAdaptor(), &store());
    EXPECT_EQ(labelOf(Edge(new TransientEdge(&store()))), "");
}

TEST_F(TransientEdges, AnEdgeHoldsItsPartsAndKeepsThemAlive) {
    Edge linked = createEdge(alice, knows, carol, bob);
    EXPECT_EQ(linked.from().adaptor(), alice.adaptor());
    EXPECT_EQ(linked.edgeData().adaptor(), carol.adaptor());
    EXPECT_EQ(linked.to().adaptor(), bob.adaptor());
    EXPECT_EQ(linked.adaptor()->dataStoreAdaptor(), &store());
    EXPECT_EQ(linked.specification(), vela::data::SpecificationForBase<Edge>::get());

    // The raw pointer does not keep the object alive. Once the fixture's handle is emptied, it is
    // the edge that must hold the object, and asking for its class number afterwards uses the
    // object itself.
    vela::data_adaptor::Object* target = bob.adaptor();
    bob = Object();
    EXPECT_EQ(linked.to().adaptor(), target);
    EXPECT_EQ(linked.to().classNumber(), person.classNumber());
}

TEST_F(TransientEdges, EachEndReferenceIsMadeOnceAndDesignatesItsEnd) {
    Edge linked = createEdge(alice, knows, carol, bob);
    struct Case {
        const char* end;
        // A pointer to a member function lets one loop run the same checks on all three ends.
        Reference (Edge::*reference)() const;
        const Object& object;
    };
    const Case cases[] = {
        {"from", &Edge::fromReference, alice},
        {"edge data", &Edge::edgeDataReference, carol},
        {"to", &Edge::toReference, bob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const Reference first = (linked.*c.reference)();
        const Reference second = (linked.*c.reference)();
        ASSERT_TRUE(first);
        // Two calls give the same adaptor, so the edge makes the reference once and keeps it.
        EXPECT_EQ(first.adaptor(), second.adaptor());
        EXPECT_EQ(first.referencedObject().adaptor(), c.object.adaptor());
    }
    const Edge withoutData = edge(alice, bob);
    // An end without an object yields an empty handle, not a report and not a reference to
    // nothing.
    EXPECT_FALSE(withoutData.edgeDataReference());
    EXPECT_FALSE(withoutData.edgeData());
}

TEST_F(TransientEdges, ReplacingAnEndDropsTheReferenceMadeForTheOldOne) {
    Edge linked = edge(alice, bob);
    const Reference toBob = linked.toReference();
    const Reference fromAlice = linked.fromReference();

    // A kept reference designates the old object, so putting another object at an end has to
    // discard it; otherwise toReference() would still lead to bob while to() gives carol.
    linked.adaptor()->setTo(carol.adaptor());
    linked.adaptor()->setFrom(bob.adaptor());
    EXPECT_EQ(linked.toReference().referencedObject().adaptor(), carol.adaptor());
    EXPECT_EQ(linked.fromReference().referencedObject().adaptor(), bob.adaptor());
    // The references handed out before still designate the old ends.
    EXPECT_EQ(toBob.referencedObject().adaptor(), bob.adaptor());
    // Discarding means only that the edge lets go: references already handed out are not
    // redirected.
    EXPECT_EQ(fromAlice.referencedObject().adaptor(), alice.adaptor());

    // Setting the same object again keeps the reference; emptying an end
    // leaves it without one.
    const Reference toCarol = linked.toReference();
    linked.adaptor()->setTo(carol.adaptor());
    // toCarol keeps the earlier reference alive, so an equal address here means the same reference
    // and not a new one placed where the old one was.
    EXPECT_EQ(linked.toReference().adaptor(), toCarol.adaptor());
    linked.adaptor()->setTo(nullptr);
    EXPECT_FALSE(linked.to());
    EXPECT_FALSE(linked.toReference());
}

// Comparison says nothing about contents: edges with other ends, other attributes or no parts at
// all give 0, as do walks of different lengths. Code that needs identity must compare adaptors.
TEST_F(TransientEdges, AnyTwoEdgesAndAnyTwoWalksCompareEqual) {
    const Edge one = edge(alice, bob);
    const Edge other = createEdge(carol, likes, alice, bob);
    const Edge empty(new TransientEdge(&store()));
    // Goes through all nine ordered pairs, each edge against itself included, on the adaptor as
    // well as on the handle.
    for (const Edge* left : {&one, &other, &empty})
        for (const Edge* right : {&one, &other, &empty}) {
            EXPECT_EQ(left->adaptor()->compare(*right->adaptor()), 0);
            EXPECT_EQ(left->compare(*right), 0);
        }
    Walk longer = createWalk();
    longer.append(one);
    longer.append(other);
    const Walk shorter = createWalk();
    EXPECT_EQ(longer.compare(shorter), 0);
    EXPECT_EQ(shorter.adaptor()->compare(*longer.adaptor()), 0);
}

TEST_F(TransientEdges, CopyingAnEdgeSharesItsPartsAndRefusesOtherValues) {
    Edge source = createEdge(alice, knows, carol, bob);
    Edge copy(new TransientEdge(&store()));
    // The parts are shared, not cloned: the copy ends up with the same object and attribute
    // adaptors as the source.
    copy.setEqualTo(source);
    EXPECT_EQ(copy.from().adaptor(), alice.adaptor());
    EXPECT_EQ(copy.attribute().adaptor(), knows.adaptor());
    EXPECT_EQ(copy.edgeData().adaptor(), carol.adaptor());
    EXPECT_EQ(copy.to().adaptor(), bob.adaptor());
    EXPECT_EQ(labelOf(copy), "knows");

    // An Object adaptor is a legal argument for the compiler, so the mismatch shows up only when
    // the call runs. raised() gives the report as its number, a colon and the text.
    EXPECT_EQ(raised([&] { copy.adaptor()->setEqualTo(*alice.adaptor()); }),
              "27: Provided value is a Object, but must be a Edge.");
    // The refused copy must leave the parts taken over earlier in place.
    EXPECT_EQ(copy.to().adaptor(), bob.adaptor());
}

// An object whose identifier is whatever Variable it is given.
class IdentifiedObject : public store_test::FakeObject {
public:
    explicit IdentifiedObject(Variable identifier) : identifier_(std::move(identifier)) {}
    // Hands out the stored Variable unchanged, whatever its type, so a test decides exactly what
    // hashCode() reads, including nothing at all or a type it refuses.
    void identifier(Variable& out) const override { out = identifier_; }

private:
    Variable identifier_;
};

TEST_F(TransientEdges, TheHashIsTheDataOrLabelFollowedByTheTarget) {
    const Object data(new IdentifiedObject(freeValue<unsigned long long>(17)));
    const Object target(new IdentifiedObject(freeValue<int>(5)));
    // The data's identifier 17 and the target's 5 are written one after the other as text, giving
    // "175" and not a sum. The label and the starting object play no part when there is data.
    EXPECT_EQ(createEdge(alice, knows, data, target).hashCode(), "175");
    // Without data the label takes its place: "knows" and 5 give "knows5". With no attribute
    // either, the label is empty and just "5" is left.
    EXPECT_EQ(createEdge(alice, knows, Object(), target).hashCode(), "knows5");
    EXPECT_EQ(createEdge(alice, Attribute(), Object(), target).hashCode(), "5");
    // An identifier without specification reads 0.
    EXPECT_EQ(createEdge(alice, knows, Object(), Object(new IdentifiedObject(Variable()))).hashCode(), "knows0");

    const Object oddTarget(new IdentifiedObject(freeValue<double>(2.5)));
    // The target's identifier must be an integer, as for transient references, so 2.5 is reported
    // and not rounded.
    EXPECT_EQ(raised([&] { createEdge(alice, knows, Object(), oddTarget).hashCode(); }),
              "27: Provided value is a Float64, but must be a UInt64.");
}

TEST_F(TransientEdges, FirstAndLastOfEmptyAndOneEdgeWalks) {
    Walk walk = createWalk();
    EXPECT_EQ(walk.length(), 0u);
    // An empty walk answers with empty handles for both ends and does not report.
    EXPECT_FALSE(walk.first());
    EXPECT_FALSE(walk.last());
    EXPECT_TRUE(walked(walk.edges()).empty());

    const Edge only = edge(alice, bob);
    walk.append(only);
    EXPECT_EQ(walk.length(), 1u);
    EXPECT_EQ(walk.first().adaptor(), only.adaptor());
    // With a single edge, first and last are the same one; the next append moves only the last.
    EXPECT_EQ(walk.last().adaptor(), only.adaptor());

    const Edge next = edge(bob, carol);
    walk.append(next);
    EXPECT_EQ(walk.length(), 2u);
    EXPECT_EQ(walk.first().adaptor(), only.adaptor());
    EXPECT_EQ(walk.last().adaptor(), next.adaptor());
    EXPECT_EQ(walked(walk.edges()), adaptorsOf({only, next}));
}

TEST_F(TransientEdges, AnEdgeSequenceSeesEdgesAppendedWhileItIsUnderWay) {
    const Edge e1 = edge(alice, bob), e2 = edge(bob, carol), e3 = edge(carol, alice);
    Walk walk = createWalk();
    walk.append(e1);
    walk.append(e2);
    Sequence steps = walk.edges();
    // The sequence starts before the first edge, so there is no current value until next() has
    // succeeded.
    EXPECT_TRUE(steps.current().isNull());
    ASSERT_TRUE(steps.next());
    EXPECT_EQ(Access::get<Edge>(steps.current()).adaptor(), e1.adaptor());
    // The sequence stands on e1 when the walk grows to three edges. It reads the walk as it is at
    // each step, so the next two calls reach e2 and then e3.
    walk.append(e3);
    ASSERT_TRUE(steps.next());
    ASSERT_TRUE(steps.next());
    EXPECT_EQ(Access::get<Edge>(steps.current()).adaptor(), e3.adaptor());
    // At the end next() fails and the current value is emptied, but the position is kept: after
    // one more append, next() goes on to the new edge and does not start over.
    EXPECT_FALSE(steps.next());
    EXPECT_TRUE(steps.current().isNull());
    // One more edge after the end is walked on to.
    walk.append(e1);
    ASSERT_TRUE(steps.next());
    EXPECT_EQ(Access::get<Edge>(steps.current()).adaptor(), e1.adaptor());

    steps.reset();
    EXPECT_TRUE(steps.current().isNull());
    // After reset() the sequence runs from the front again and yields four edges; e1 comes twice
    // because it was appended twice.
    EXPECT_EQ(walked(steps), adaptorsOf({e1, e2, e3, e1}));
}

TEST_F(TransientEdges, AnEdgeSequenceYieldsEdgeValuesAndKeepsItsWalkAlive) {
    const Edge only = edge(alice, bob);
    // Declared outside the block so that it outlives the walk's handle; from then on only the
    // sequence can keep the walk and its edges alive.
    Sequence steps;
    {
        Walk walk = createWalk();
        walk.append(only);
        steps = walk.edges();
    }
    const vela::data::DataSpecification* spec = steps.specification();
    EXPECT_EQ(spec->logicalType(), vela::data::LogicalType::Sequence);
    ASSERT_TRUE(steps.next());
    const Variable current = steps.current();
    // Each value is a Variable specified as an Edge, and the typed read in the next check relies
    // on that.
    EXPECT_EQ(current.specification(), vela::data::SpecificationForBase<Edge>::get());
    EXPECT_EQ(Access::get<Edge>(current).to().adaptor(), bob.adaptor());
}

TEST_F(TransientEdges, AppendingAWalkAddsTheEdgesItHasWhenTheCallBegins) {
    const Edge e1 = edge(alice, bob), e2 = edge(bob, carol);
    Walk walk = createWalk();
    walk.append(e1);
    walk.append(e2);

    Walk other = createWalk();
    other.append(e2);
    // Appending a walk adds its edges themselves, not copies, after those already there: e2
    // followed by e1 and e2.
    other.append(walk);
    EXPECT_EQ(walked(other.edges()), adaptorsOf({e2, e1, e2}));

    // The same walk: its two edges once more, and the call ends.
    walk.append(walk);
    EXPECT_EQ(walked(walk.edges()), adaptorsOf({e1, e2, e1, e2}));
    // Copying appends too, even onto itself: the walk now has four edges, so it grows to 8. As
    // with append, the count must be fixed at the start, or the walk would grow as fast as it is
    // read and the call would not end.
    walk.adaptor()->setEqualTo(*walk.adaptor());
    EXPECT_EQ(walk.length(), 8u);
}

TEST_F(TransientEdges, CopyingAWalkAppendsItsEdges) {
    const Edge e1 = edge(alice, bob), e2 = edge(bob, carol), e3 = edge(carol, alice);
    Walk target = createWalk();
    target.append(e1);
    Walk source = createWalk();
    source.append(e2);
    source.append(e3);
    // Unlike setEqualTo on an edge, this does not replace what the target had: one edge plus the
    // source's two make 3. Code that wants an equal walk has to start from an empty one.
    target.setEqualTo(source);
    EXPECT_EQ(target.length(), 3u);
    EXPECT_EQ(walked(target.edges()), adaptorsOf({e1, e2, e3}));
    EXPECT_EQ(source.length(), 2u);

    EXPECT_EQ(raised([&] { target.adaptor()->setEqualTo(*e1.adaptor()); }),
              "27: Provided value is a Edge, but must be a Walk.");
    // The type is checked before any edge is added, so a refused copy leaves the length alone.
    EXPECT_EQ(target.length(), 3u);
}

TEST_F(TransientEdges, EmptyHandlesAndEmptyArgumentsAreReported) {
    Walk walk = createWalk();
    const Edge noEdge;
    const Walk noWalk;
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    // Covers empty arguments, a null pointer given straight to the adaptor, and calls on empty
    // handles. The report names the kind of the component that is missing, Edge or Walk.
    const Case cases[] = {
        {[&] { walk.append(noEdge); }, "29: NULL Edge component."},
        {[&] { walk.append(noWalk); }, "29: NULL Walk component."},
        {[&] { walk.adaptor()->append(static_cast<vela::data_adaptor::Edge*>(nullptr)); }, "29: NULL Edge component."},
        {[&] { noEdge.to(); }, "29: NULL Edge component."},
        {[&] { noEdge.fromReference(); }, "29: NULL Edge component."},
        {[&] { noEdge.label(); }, "29: NULL Edge component."},
        {[&] { noWalk.length(); }, "29: NULL Walk component."},
        {[&] { noWalk.first(); }, "29: NULL Walk component."},
        {[&] { noWalk.edges(); }, "29: NULL Walk component."},
    };
    for (const Case& c : cases) EXPECT_EQ(raised(c.action), c.message);
    // The refused appends must not have left an empty entry behind.
    EXPECT_EQ(walk.length(), 0u);
}

TEST_F(TransientEdges, TheFactoryMakesEmptyEdgesAndWalks) {
    // The factory is asked by logical type alone, 262144 for an edge and 524288 for a walk below,
    // so what it makes has no parts yet.
    const Edge made(dynamic_cast<vela::data_adaptor::Edge*>(
        store().createAdaptor(vela::data::SpecificationForLogicalType<262144>::get())));
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<TransientEdge*>(made.adaptor()), nullptr);
    EXPECT_FALSE(made.from());
    EXPECT_FALSE(made.to());
    EXPECT_FALSE(made.attribute());
    EXPECT_EQ(labelOf(made), "");

    const Walk path(dynamic_cast<vela::data_adaptor::Walk*>(
        store().createAdaptor(vela::data::SpecificationForLogicalType<524288>::get())));
    ASSERT_TRUE(path);
    EXPECT_NE(dynamic_cast<TransientWalk*>(path.adaptor()), nullptr);
    EXPECT_EQ(path.length(), 0u);
    EXPECT_EQ(createWalk().adaptor()->dataStoreAdaptor(), &store());
}

TEST_F(TransientEdges, AVariableClonesAnEdgeWithItsPartsAndAWalkWithItsEdges) {
    Edge linked = createEdge(alice, knows, carol, bob);
    Variable edgeValue;
    Access::setVariable(edgeValue, nullptr, nullptr, linked.adaptor());
    // clone() returns a temporary Variable; the handle read from it keeps the cloned edge alive
    // after that line.
    const Edge copy = Access::get<Edge>(edgeValue.clone());
    ASSERT_TRUE(copy);
    // The edge is a new adaptor, but its ends are not cloned with it: the copy still leads to the
    // same bob.
    EXPECT_NE(copy.adaptor(), linked.adaptor());
    EXPECT_EQ(copy.to().adaptor(), bob.adaptor());
    EXPECT_EQ(labelOf(copy), "knows");

    Walk walk = createWalk();
    walk.append(linked);
    walk.append(linked);
    Variable walkValue;
    Access::setVariable(walkValue, nullptr, nullptr, walk.adaptor());
    const Walk walkCopy = Access::get<Walk>(walkValue.clone());
    EXPECT_NE(walkCopy.adaptor(), walk.adaptor());
    // Cloning a walk goes one level deep: the walk is new, while both entries are the original
    // edge, and the duplicate is kept.
    EXPECT_EQ(walked(walkCopy.edges()), adaptorsOf({linked, linked}));
}

// Writes down the edges and walks it is shown, and answers as told.
class EdgeRecorder : public vela::data::DataVisitor {
public:
    // Takes the answer for the middle step first and the one for the start second; both default to
    // going on.
    explicit EdgeRecorder(bool middle = true, bool start = true) : middle_(middle), start_(start) {}

    void visit(const Edge& edge) override { seen.push_back("edge " + labelOf(edge)); }
    // The answer decides whether the walk is entered at all; with false neither its edges nor its
    // end are shown.
    bool visitStart(const Walk&) override {
        seen.push_back("start");
        return start_;
    }
    bool visitMiddle(const Walk& walk, const Edge& edge) override {
        seen.push_back("middle");
        // The base method is what passes the edge on to visit(), so "edge ..." is recorded right
        // after "middle". Without this call the edges would not be seen.
        DataVisitor::visitMiddle(walk, edge);
        // Returning false stops before the next edge, but the current one has been visited by then
        // and visitEnd still follows.
        return middle_;
    }
    void visitEnd(const Walk&) override { seen.push_back("end"); }

    std::vector<std::string> seen;

private:
    bool middle_;
    bool start_;
};

TEST_F(TransientEdges, VisitingAWalkWalksIntoEachEdge) {
    Walk walk = createWalk();
    walk.append(edge(alice, bob));
    walk.append(createEdge(bob, likes, Object(), carol));
    struct Case {
        bool start, middle;
        std::vector<std::string> seen;
    };
    // With two edges, a full visit records six entries. Refusing at the middle leaves out only the
    // second edge, and refusing at the start leaves just "start".
    const Case cases[] = {
        {true, true, {"start", "middle", "edge knows", "middle", "edge likes", "end"}},
        {true, false, {"start", "middle", "edge knows", "end"}},
        {false, true, {"start"}},
    };
    for (const Case& c : cases) {
        // The table lists start before middle, while the constructor takes them the other way
        // round.
        EdgeRecorder visitor(c.middle, c.start);
        walk.accept(visitor);
        EXPECT_EQ(visitor.seen, c.seen);
    }

    // Through Variables holding them.
    EdgeRecorder visitor;
    Variable walkValue, edgeValue;
    Access::setVariable(walkValue, nullptr, nullptr, walk.adaptor());
    Access::setVariable(edgeValue, nullptr, nullptr, walk.last().adaptor());
    walkValue.accept(visitor);
    // An edge held by itself goes straight to visit(), so it adds a single "edge likes" after the
    // walk's six entries.
    edgeValue.accept(visitor);
    EXPECT_EQ(visitor.seen, (std::vector<std::string>{"start", "middle", "edge knows", "middle", "edge likes", "end",
                                                      "edge likes"}));
}

TEST_F(TransientEdges, AReferenceSetToOneObjectAndThenAnotherResolvesToTheOther) {
    Reference reference = vela::data::createReference(alice, false);
    EXPECT_EQ(reference.referencedObject().adaptor(), alice.adaptor());
    // Setting the reference again must also replace the object it has already resolved, or it
    // would go on answering with alice.
    reference.set(bob, true);
    EXPECT_EQ(reference.referencedObject().adaptor(), bob.adaptor());
    EXPECT_EQ(reference.referencedObjectClass().adaptor(), person.adaptor());
    reference.clear();
    // After clear() the two questions differ: asking for the object is reported, while asking for
    // its class gives an empty handle.
    EXPECT_EQ(raised([&] { reference.referencedObject(); }), "29: NULL Object component.");
    EXPECT_FALSE(reference.referencedObjectClass());
}

}  // namespace
