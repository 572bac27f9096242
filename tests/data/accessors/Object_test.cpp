// The Object handle over transient objects: forwarding and the empty-handle
// errors, the values sequence, deletion, the walk of a visitor, and how
// objects compare and copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace object_test;
using vela::data::Attribute;
using vela::data::Class;
using vela::data::Object;
using vela::data::Sequence;
using vela::data::Variable;

namespace {

// Members are initialized in order: the class needs its name and the object needs its class. The
// name is kept as a member because a later test passes it as the base of a subclass.
class ObjectHandle : public ::testing::Test {
protected:
    const std::string pointName = uniqueName("Point");
    const Class point = activateClass(pointName, {{"x", int32()}, {"y", int32()}, {"z", float64()}});
    Object object = vela::data::createTransientObject(point);

    // Makes a separate object for each call and fills it through the subscript, which binds to the
    // attribute, so the writes land in the object itself.
    Object pointAt(int x, int y, double z) {
        Object made = vela::data::createTransientObject(point);
        write<int>(made["x"], x);
        write<int>(made["y"], y);
        write<double>(made["z"], z);
        return made;
    }
};

TEST(ObjectHandleEmpty, EveryOperationReportsTheHandlesName) {
    Object empty;
    // Several calls also pass empty Attribute or Class handles. The report still names Object, so
    // the handle checks itself before it looks at its arguments.
    const std::vector<std::function<void()>> operations = {
        [&] { empty.getClass(true); },
        [&] { empty.classNumber(); },
        [&] { empty.identifier(); },
        [&] { empty.attributeValue("x"); },
        [&] { empty["x"]; },
        [&] {
            Variable out;
            empty.attributeValue(Attribute(), out);
        },
        [&] { empty.addPropertyValue("p", freeValue<int>(1)); },
        [&] { empty.propertyValue("p"); },
        [&] { empty.deletePropertyValue("p"); },
        [&] { empty.values(); },
        [&] { empty.edges(Attribute(), Class(), Class(), false); },
        [&] { empty.deleteObject(); },
        [&] { empty.adaptor(); },
        [&] {
            vela::data::DataVisitor visitor;
            empty.accept(visitor);
        },
    };
    for (const auto& operation : operations) EXPECT_EQ(raised(operation), "29: NULL Object component.");
}

TEST_F(ObjectHandle, AnEmptyAttributeHandleIsRefused) {
    Variable out;
    // Here the object is real and only the attribute handle is empty, so the report names
    // Attribute instead.
    EXPECT_EQ(raised([&] { object.attributeValue(Attribute(), out); }), "29: NULL Attribute component.");
}

TEST_F(ObjectHandle, SubscriptAndAttributeValueBindTheSameValue) {
    Variable bySubscript = object["y"];
    Variable byName = object.attributeValue("y");
    Variable byAttribute;
    object.attributeValue(point.lookupAttribute("y"), byAttribute);
    EXPECT_EQ(bySubscript.specification(), byName.specification());
    // Both Variables hold the same specification and the same accessor, so the two ways of asking
    // differ only in how the attribute is named.
    EXPECT_EQ(Access::currentAccessor(bySubscript), Access::currentAccessor(byName));
    // One write through the first binding is read back through the other two, including the one
    // filled as an out parameter.
    write<int>(bySubscript, 8);
    EXPECT_EQ(Access::get<int>(byName), 8);
    EXPECT_EQ(Access::get<int>(byAttribute), 8);
}

TEST_F(ObjectHandle, AnswersItsClassNumberAndIdentifier) {
    EXPECT_EQ(object.getClass(true).adaptor(), point.adaptor());
    EXPECT_EQ(object.classNumber(), point.classNumber());
    // A transient object's identifier is the address of its adaptor, so it means something only
    // within this process and while the object exists.
    EXPECT_EQ(Access::get<unsigned long long>(object.identifier()),
              reinterpret_cast<unsigned long long>(object.adaptor()));
    // A property that was not added reads as null; it is not an error.
    EXPECT_TRUE(object.propertyValue("absent").isNull());
}

// The edges themselves are the edge provider's (tests/edge_provider); the
// handle passes an empty attribute on, and the provider refuses it.
TEST_F(ObjectHandle, EdgesAskTheEdgeProvider) {
    EXPECT_EQ(raised([&] { object.edges(Attribute(), Class(), Class(), false); }), "29: NULL Attribute component.");
}

TEST_F(ObjectHandle, DeletingEmptiesThisHandleOnly) {
    Object other = object;
    // Taken while `object` and `other` both hold the adaptor, so the count must fall by exactly
    // one when `object` lets go.
    const int before = other.adaptor()->referenceCount();
    object.deleteObject();
    EXPECT_FALSE(object);
    EXPECT_EQ(other.adaptor()->referenceCount(), before - 1);
    // The other handle still holds the adaptor, so it is not empty, but the object behind it is
    // marked deleted. Use therefore reports 32 and not the empty-handle error 29.
    EXPECT_EQ(raised([&] { other["x"]; }), "32: Object has been deleted.");
}

TEST_F(ObjectHandle, ValuesWalkTheAttributesInOrderBoundToTheObject) {
    Object made = pointAt(1, 2, 3.5);
    Sequence values = made.values();
    // Before the first next, and again after the last element, current answers null rather than
    // raising.
    EXPECT_TRUE(values.current().isNull());
    ASSERT_TRUE(values.next());
    Variable first = values.current();
    EXPECT_STREQ(first.attributeName(), nullptr);  // raw storage: the transient binding
    EXPECT_EQ(Access::get<int>(first), 1);
    // The Variable from the walk is bound to the object, so the 10 written here is read through
    // the subscript and again after the reset.
    write<int>(first, 10);
    EXPECT_EQ(Access::get<int>(made["x"]), 10);
    ASSERT_TRUE(values.next());
    EXPECT_EQ(Access::get<int>(values.current()), 2);
    ASSERT_TRUE(values.next());
    EXPECT_EQ(Access::get<double>(values.current()), 3.5);
    EXPECT_FALSE(values.next());
    EXPECT_TRUE(values.current().isNull());

    // Goes back to before the first element, so next is needed again before current has a value.
    values.reset();
    ASSERT_TRUE(values.next());
    EXPECT_EQ(Access::get<int>(values.current()), 10);
    // Its elements may be of any type.
    const auto* facet =
        dynamic_cast<const vela::data::SequenceableFacet*>(values.adaptor()->specification(true)->facet());
    ASSERT_NE(facet, nullptr);
    // Compared by pointer: the element specification must be that very shared instance, not an
    // equal one.
    EXPECT_EQ(facet->elementSpecification(), vela::data::SpecificationForLogicalType<15728607>::get());
}

TEST(ObjectHandleValues, AnObjectOfAClassWithoutAttributesYieldsNothing) {
    // With no attributes the first next already answers false, and current stays null.
    Object bare = vela::data::createTransientObject(activateClass(uniqueName("Bare"), {}));
    Sequence values = bare.values();
    EXPECT_FALSE(values.next());
    EXPECT_TRUE(values.current().isNull());
}

// Writes down what it is shown, and answers as told.
class RecordingVisitor : public vela::data::DataVisitor {
public:
    // `start` is the answer to visitStart, `middle` the answer to visitMiddle; false asks the walk
    // to stop at that point.
    RecordingVisitor(bool start, bool middle) : start_(start), middle_(middle) {}

    bool visitStart(const Object&) override {
        seen.push_back("start");
        return start_;
    }
    bool visitMiddle(const Object&, const Attribute& attribute, const Variable& value) override {
        // Distinguishes integers from everything else and reads the rest as double, which holds
        // for the point class with its Int32 and Float64 attributes. Another attribute type would
        // need a branch of its own.
        const bool integer = value.specification()->logicalType() == vela::data::LogicalType::Integer;
        const std::string text =
            integer ? std::to_string(Access::get<int>(value)) : std::to_string(Access::get<double>(value));
        seen.push_back(std::string(attribute.name()) + "=" + text);
        return middle_;
    }
    void visitEnd(const Object&) override { seen.push_back("end"); }

    std::vector<std::string> seen;

private:
    bool start_;
    bool middle_;
};

TEST_F(ObjectHandle, AcceptShowsTheVisitorEachAttributeUntilItSaysStop) {
    Object made = pointAt(4, 5, 0.5);
    struct Case {
        bool start, middle;
        std::vector<std::string> seen;
    };
    // A visitor that declines at the start sees no attributes and no end. One that stops after the
    // first attribute still gets its end call. The 0.5 shows as 0.500000 because std::to_string
    // writes six decimals.
    const Case cases[] = {
        {true, true, {"start", "x=4", "y=5", "z=0.500000", "end"}},
        {false, true, {"start"}},
        {true, false, {"start", "x=4", "end"}},
    };
    for (const Case& c : cases) {
        RecordingVisitor visitor(c.start, c.middle);
        made.accept(visitor);
        EXPECT_EQ(visitor.seen, c.seen);
    }
}

TEST_F(ObjectHandle, ObjectsOfOneClassCompareByTheirValuesInOrder) {
    struct Case {
        Object left, right;
        int result;
    };
    // The first attribute that differs decides. In the second case x is equal and 2 against 3 in y
    // gives -1, although z, 3.0 against 0.0, points the other way; in the third x alone gives 1.
    const Case cases[] = {
        {pointAt(1, 2, 3.0), pointAt(1, 2, 3.0), 0},
        {pointAt(1, 2, 3.0), pointAt(1, 3, 0.0), -1},
        {pointAt(2, 0, 0.0), pointAt(1, 9, 9.0), 1},
        {pointAt(1, 2, 3.0), pointAt(1, 2, 3.5), -1},
    };
    for (const Case& c : cases) {
        // Asked once of the adaptor and once of the handle, which must agree.
        EXPECT_EQ(c.left.adaptor()->compare(*c.right.adaptor()), c.result);
        EXPECT_EQ(c.left.compare(c.right), c.result);
    }
    EXPECT_EQ(object.adaptor()->compare(*object.adaptor()), 0);
}

TEST(ObjectHandleCompare, ObjectsOfDifferentClassesCompareByClassNameWhateverTheirValues) {
    const std::string stem = uniqueName("Cmp");
    Object a = vela::data::createTransientObject(activateClass(stem + ".A", {{"n", int32()}}));
    Object b = vela::data::createTransientObject(activateClass(stem + ".B", {{"n", int32()}}));
    // Makes a's value the larger one, so the -1 below can come only from the class names, which
    // share a stem and differ in .A and .B.
    write<int>(a["n"], 100);
    EXPECT_EQ(a.adaptor()->compare(*b.adaptor()), -1);
    EXPECT_EQ(b.adaptor()->compare(*a.adaptor()), 1);
}

TEST_F(ObjectHandle, AnObjectAndAReferenceToItCompareEqual) {
    const vela::data::Reference reference = vela::data::createReference(object, false);
    EXPECT_EQ(object.adaptor()->compare(*reference.adaptor()), 0);
    EXPECT_EQ(reference.adaptor()->compare(*object.adaptor()), 0);
    const Object other = vela::data::createTransientObject(point);
    // `other` is of the same class and neither object has been written to, yet it differs from the
    // reference: this comparison goes by which object is meant, not by the values.
    EXPECT_NE(other.adaptor()->compare(*reference.adaptor()), 0);
}

TEST_F(ObjectHandle, AnObjectComparedWithAnythingElseIsRefused) {
    const Sequence values = object.values();
    EXPECT_EQ(raised([&] { object.adaptor()->compare(*values.adaptor()); }),
              "36: Cannot compare a Sequence to an object: other.");
}

TEST_F(ObjectHandle, CopyingTakesTheValuesOfTheSameClassOrASubclass) {
    const Object source = pointAt(7, 8, 9.5);
    object.setEqualTo(source);
    EXPECT_EQ(Access::get<int>(object["x"]), 7);
    EXPECT_EQ(Access::get<int>(object["y"]), 8);
    EXPECT_EQ(Access::get<double>(object["z"]), 9.5);
    // The copy is a copy: the source stays apart.
    write<int>(object["x"], 0);
    // `source` is a const handle; this second handle to the same object allows the subscript. It
    // still reads 7 after the copy's x was set to 0.
    Object same = source;
    EXPECT_EQ(Access::get<int>(same["x"]), 7);

    // An object of a subclass may be copied in: values go across in
    // attribute order, as far as the shorter list of attributes goes.
    const Class sub = activateClass(uniqueName("Point3"), {{"a", int32()}, {"b", int32()}, {"c", float64()}, {"d", int32()}},
                                    pointName.c_str());
    Object derived = vela::data::createTransientObject(sub);
    // Lands in x although the names differ, because a comes first in its class as x does. The
    // subclass has four attributes and the target three, so d has nowhere to go.
    write<int>(derived["a"], 21);
    object.setEqualTo(derived);
    EXPECT_EQ(Access::get<int>(object["x"]), 21);

    // Copying an object into itself changes nothing.
    object.setEqualTo(object);
    EXPECT_EQ(Access::get<int>(object["x"]), 21);
}

TEST_F(ObjectHandle, CopyingFromAnUnrelatedClassOrAnotherKindIsRefused) {
    // Has an Int32 attribute named x just as the point class does; matching attributes are not
    // enough without the class relation.
    const Object unrelated = vela::data::createTransientObject(activateClass(uniqueName("Other"), {{"x", int32()}}));
    // The class names are made unique at run time, so the expected text is put together from the
    // two specifications.
    const std::string expected = std::string("27: Provided value is a ") +
                                 unrelated.adaptor()->specification(true)->toString() + ", but must be a " +
                                 object.adaptor()->specification(true)->toString() + ".";
    EXPECT_EQ(raised([&] { object.setEqualTo(unrelated); }), expected);

    const vela::data::Reference reference = vela::data::createReference(object, false);
    // Refused even though the reference designates this very object: compare takes a reference for
    // its object, but copying does not.
    EXPECT_EQ(raised([&] { object.adaptor()->setEqualTo(*reference.adaptor()); }),
              std::string("27: Provided value is a ") + reference.adaptor()->specification(true)->toString() +
                  ", but must be a " + object.adaptor()->specification(true)->toString() + ".");
}

}  // namespace
