/*
 * Checks the handles for classes, attributes, properties and sequences, and the order of the
 * adaptors behind them. A handle passes its calls on to a shared, counted adaptor; an empty one
 * has none and reports error 29 with a text that names the kind of component. Adaptors of one kind
 * compare by keys of their own, those of different kinds by logical type. The classes here are not
 * activated, so they can use fixed names, while properties go into the shared transient provider
 * and need unique ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SchemaTestSupport.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Property.h"
#include "vela/data_adaptor/Sequence.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/ClassStatus.h"
#include "vela/schema_provider/LookupClass.h"
#include "vela/schema_provider/Property.h"

using vela::data::Attribute;
using vela::data::Class;
using vela::data::ClassBuilder;
using vela::data::ClassStatus;
using vela::data::DataVisitor;
using vela::data::Property;
using vela::data::Sequence;
using vela::data::Variable;
using vela::data::details::ValueAccess;
using namespace schema_test;

namespace {

const std::string kNullClass = "NULL Class component.";

TEST(ClassHandle, EveryOperationOfAnEmptyHandleReportsNullClassComponent) {
    Class empty;
    // The lambdas refer to the one empty handle and run later, one at a time, so a call that fails
    // to report does not hide the ones after it.
    const std::vector<std::function<void()>> operations = {
        [&] { empty.name(); },
        [&] { empty.status(); },
        [&] { empty.superclassName(); },
        [&] { empty.superclassNumber(); },
        [&] { empty.subclasses(); },
        [&] { empty.attributes(); },
        [&] { empty.lookupAttribute("a"); },
        [&] { empty.lookupAttribute(1u, 0u); },
        [&] { empty.numberOfAttributes(); },
        [&] { empty.attribute(0); },
        [&] { empty.isKindOf(Class()); },
        [&] { empty.isReferenceable(); },
        [&] { empty.classNumber(); },
        [&] { empty.shapeNumber(); },
        [&] { empty.verifyProperty("p", nullptr); },
        [&] { empty.objectSpecification(); },
        [&] { empty.provider(); },
        [&] { empty.adaptor(); },
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        // Positions count from 0, so a failure traced as "operation 4" is the call of
        // subclasses().
        SCOPED_TRACE("operation " + std::to_string(i));
        expectReport(operations[i], 29, kNullClass);
    }
}

TEST(ClassHandle, IsKindOfAnEmptyClassReportsNullClassComponent) {
    Class someClass = defineClass("handles.Some");
    // The handle itself is filled here, so the report comes from the empty argument.
    expectReport([&] { someClass.isKindOf(Class()); }, 29, kNullClass);
    EXPECT_TRUE(someClass.isKindOf(someClass));
}

TEST(SchemaHandles, EmptyAttributeAndPropertyHandlesReportTheirNames) {
    Attribute attribute;
    Property property;
    // In the last entry both the handle and the argument are empty; the case of a filled handle
    // with an empty argument follows further down.
    const std::vector<std::function<void()>> attributeOperations = {
        [&] { attribute.name(); },          [&] { attribute.declaringClassId(); },
        [&] { attribute.id(); },            [&] { attribute.ensureLatest(); },
        [&] { attribute.isLatest(); },      [&] { attribute.offset(); },
        [&] { attribute.fixedArrayElementSize(); }, [&] { attribute.variableArrayElementSize(); },
        [&] { attribute.attributeValueSpecification(); }, [&] { attribute.adaptor(); },
        [&] { attribute.sameAttributeAs(Attribute()); },
    };
    for (const auto& operation : attributeOperations) expectReport(operation, 29, "NULL Attribute component.");
    for (const auto& operation : std::vector<std::function<void()>>{[&] { property.name(); },
                                                                    [&] { property.id(); },
                                                                    [&] { property.propertySpecification(); },
                                                                    [&] { property.adaptor(); }})
        expectReport(operation, 29, "NULL Property component.");

    Class built = ClassBuilder("handles.WithA").addAttribute("a", int32()).build();
    Attribute a = built.attribute(0);
    // A filled handle does not excuse an empty argument: it reports and does not simply answer
    // false.
    expectReport([&] { a.sameAttributeAs(Attribute()); }, 29, "NULL Attribute component.");
    EXPECT_TRUE(a.sameAttributeAs(built.lookupAttribute("a")));
}

TEST(ClassStatus, HasATextForEachStatus) {
    EXPECT_STREQ(ClassStatus::toString(ClassStatus::Unactivated), "Unactivated");
    EXPECT_STREQ(ClassStatus::toString(ClassStatus::Activated), "Activated");
    EXPECT_STREQ(ClassStatus::toString(ClassStatus::Deleted), "Deleted");
    // A value that has no status of its own gives a text as well and does not report.
    EXPECT_STREQ(ClassStatus::toString(static_cast<ClassStatus::type>(4)), "Error");
}

// Records the calls of the class visit protocol.
class RecordingVisitor : public DataVisitor {
public:
    // What visitStart answers. False ends the visit at once, without a call of visitEnd.
    bool startAnswer = true;
    // Zero-based position of the attribute after which visitMiddle answers false; -1 matches no
    // position, so the walk runs to its end.
    int stopAfterPosition = -1;
    std::vector<std::string> calls;

    bool visitStart(const Class&) override {
        calls.push_back("start");
        return startAnswer;
    }
    bool visitMiddle(const Class&, const Attribute& attribute) override {
        calls.push_back(attribute.name());
        // By now calls holds "start" and this attribute, so its size less 2 is the attribute's
        // position. For "b" the size is 3 and the position 1, which stops the walk if
        // stopAfterPosition is 1.
        return static_cast<int>(calls.size()) - 2 != stopAfterPosition;
    }
    void visitEnd(const Class&) override { calls.push_back("end"); }
};

TEST(ClassHandle, AcceptWalksTheAttributesInOrder) {
    Class triple = defineClass("handles.Triple", {"a", "b", "c"});
    struct Case {
        bool startAnswer;
        int stopAfterPosition;
        std::vector<std::string> calls;
    };
    // Stopping in the middle still leads to "end", whereas a refused start does not.
    const Case cases[] = {
        {true, -1, {"start", "a", "b", "c", "end"}},
        {true, 1, {"start", "a", "b", "end"}},
        {false, -1, {"start"}},
    };
    for (const Case& c : cases) {
        // A new visitor for each case, because the recorded calls pile up.
        RecordingVisitor visitor;
        visitor.startAnswer = c.startAnswer;
        visitor.stopAfterPosition = c.stopAfterPosition;
        triple.accept(visitor);
        EXPECT_EQ(visitor.calls, c.calls);
    }
}

TEST(ClassHandle, AcceptOnAnEmptyHandleStartsThenReports) {
    Class empty;
    RecordingVisitor visitor;
    // The visitor is asked to start before the handle looks at its adaptor, so "start" is recorded
    // although the visit then reports.
    expectReport([&] { empty.accept(visitor); }, 29, kNullClass);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"start"});
}

TEST(ClassHandle, AttributesAreASequenceOfAttributeValues) {
    Class pair = defineClass("handles.Pair", {"first", "second"});
    Sequence attributes = pair.attributes();
    EXPECT_STREQ(attributes.specification()->toString(), "Sequence");
    EXPECT_TRUE(attributes.current().isNull());  // before the first next()

    std::vector<std::string> names;
    // next() has to come before each current(): a new sequence stands before its first element,
    // not on it.
    while (attributes.next()) {
        Variable element = attributes.current();
        EXPECT_TRUE(element.isDataBound());
        // Each element carries the specification for Attribute, which matches the type that
        // ValueAccess is asked for below.
        EXPECT_EQ(element.specification(), vela::data::SpecificationForBase<Attribute>::get());
        names.push_back(ValueAccess::get<Attribute>(element).name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    // Asking again at the end keeps answering false, and current() gives a null value there
    // instead of the last element.
    EXPECT_FALSE(attributes.next());
    EXPECT_TRUE(attributes.current().isNull());
    // reset() goes back to before the first element, so another next() is needed to reach "first".
    attributes.reset();
    ASSERT_TRUE(attributes.next());
    EXPECT_STREQ(ValueAccess::get<Attribute>(attributes.current()).name(), "first");
}

TEST(ClassHandle, SubclassesOfATransientClassAreNone) {
    Sequence subclasses = defineClass("handles.Leaf").subclasses();
    EXPECT_FALSE(subclasses.next());
}

TEST(SequenceHandle, AnEmptyHandleReportsExceptForNext) {
    Sequence empty;
    // An empty handle answers next() with false, so a loop over it ends at once; the other calls
    // report.
    EXPECT_FALSE(empty.next());
    Variable out;
    expectReport([&] { empty.current(out); }, 29, "NULL Sequence component.");
    expectReport([&] { empty.reset(); }, 29, "NULL Sequence component.");
    expectReport([&] { empty.close(); }, 29, "NULL Sequence component.");
    expectReport([&] { empty.adaptor(); }, 29, "NULL Sequence component.");
}

TEST(SequenceHandle, SequencesEqualOnlyThemselves) {
    Class pair = defineClass("handles.Sequences", {"a"});
    Sequence one = pair.attributes();
    Sequence other = pair.attributes();
    EXPECT_EQ(one.adaptor()->compare(*one.adaptor()), 0);
    // Both walk the same class and stand at the same place, yet they differ, since a sequence
    // equals just itself.
    EXPECT_EQ(one.adaptor()->compare(*other.adaptor()), -1);
    ASSERT_TRUE(one.next());
    // one stands on "a" and other is still before its first element. Had the position been copied,
    // current() would be null below.
    one.setEqualTo(other);  // changes nothing
    EXPECT_STREQ(ValueAccess::get<Attribute>(one.current()).name(), "a");
}

// An attribute whose offset and specification a test chooses.
class PlacedAttribute : public vela::data_adaptor::Attribute {
public:
    // The name is copied into name_, so the caller's text need not outlast the constructor, and
    // the pointer from name() is good for as long as the adaptor lives.
    PlacedAttribute(const char* name, unsigned offset, vela::data::DataSpecification* value)
        : vela::data_adaptor::Attribute(value), name_(name) {
        // The first argument is the offset, which offset() gives back and compare() uses; the
        // other two stay 0 in these tests.
        setAccessInfo(offset, 0, 0);
    }
    void setEqualTo(const vela::data_adaptor::Adaptor&) override {}
    const char* name() const override { return name_.c_str(); }
    // This and id() are the same for all placed attributes, so no comparison below can turn on
    // them.
    unsigned declaringClassId() const override { return 0; }
    unsigned id() const override { return 1; }

private:
    std::string name_;
};

TEST(AttributeAdaptor, OrdersByOffsetThenName) {
    // The local holds the specification for the whole test, while the attributes are given its raw
    // pointer.
    Specification value = int32();
    Attribute a4(new PlacedAttribute("a", 4, value.get()));
    Attribute alsoA4(new PlacedAttribute("a", 4, value.get()));
    Attribute a8(new PlacedAttribute("a", 8, value.get()));
    Attribute b4(new PlacedAttribute("b", 4, value.get()));
    EXPECT_EQ(a4.adaptor()->compare(*alsoA4.adaptor()), 0);
    EXPECT_TRUE(a4.adaptor()->equals(*alsoA4.adaptor()));
    // The names are the same here, so the offset decides: 4 comes before 8.
    EXPECT_EQ(a4.adaptor()->compare(*a8.adaptor()), -1);
    EXPECT_EQ(a8.adaptor()->compare(*a4.adaptor()), 1);
    EXPECT_FALSE(a4.adaptor()->equals(*a8.adaptor()));
    // The offsets are the same here, so the name decides: "a" comes before "b".
    EXPECT_EQ(a4.adaptor()->compare(*b4.adaptor()), -1);
    EXPECT_FALSE(a4.adaptor()->equals(*b4.adaptor()));
    EXPECT_STREQ(a4.adaptor()->typeName(), "vela::data_adaptor::Attribute");
    EXPECT_EQ(a4.offset(), 4u);
}

TEST(AttributeAdaptor, AttributesOfDifferentValueTypesAreNotEqual) {
    Specification number = int32();
    Specification text = utf8();
    Attribute asNumber(new PlacedAttribute("a", 0, number.get()));
    Attribute asText(new PlacedAttribute("a", 0, text.get()));
    // Both have offset 0 and name "a", which is all the order looks at. equals() looks at the
    // value type too, so a compare() of 0 does not mean that two attributes are equal.
    EXPECT_EQ(asNumber.adaptor()->compare(*asText.adaptor()), 0);
    EXPECT_FALSE(asNumber.adaptor()->equals(*asText.adaptor()));
}

TEST(AttributeAdaptor, OrdersAgainstOtherKindsByLogicalType) {
    Class someClass = defineClass("handles.Kinds", {"a"});
    Attribute a = someClass.attribute(0);
    // Class (0x800000) is above Attribute (0x400000), Property (0x200000)
    // below.
    EXPECT_EQ(a.adaptor()->compare(*someClass.adaptor()), -1);
    // The property is added to the provider that the whole process shares, so its name must not
    // have been used before with another value type.
    Property property(vela::schema_provider::SchemaProvider::transientProvider()->findOrAddProperty(
        uniqueName("handles.kinds").c_str(), int32().get()));
    EXPECT_EQ(a.adaptor()->compare(*property.adaptor()), 1);
    EXPECT_EQ(property.adaptor()->compare(*a.adaptor()), -1);
    EXPECT_STREQ(property.adaptor()->typeName(), "vela::data_adaptor::Property");
}

TEST(ClassAdaptor, OrdersClassesByName) {
    Class alpha = defineClass("handles.alpha");
    Class beta = defineClass("handles.beta");
    Class otherAlpha = defineClass("handles.alpha");
    EXPECT_EQ(alpha.adaptor()->compare(*beta.adaptor()), -1);
    EXPECT_EQ(beta.adaptor()->compare(*alpha.adaptor()), 1);
    EXPECT_EQ(alpha.adaptor()->compare(*otherAlpha.adaptor()), 0);
    // Two separate classes of one name tie in the order but are not equal: equals() asks for the
    // same class, not the same name.
    EXPECT_FALSE(alpha.adaptor()->equals(*otherAlpha.adaptor()));
    EXPECT_TRUE(alpha.adaptor()->equals(*alpha.adaptor()));
    EXPECT_STREQ(alpha.adaptor()->typeName(), "vela::data_adaptor::Class");
    EXPECT_EQ(alpha.specification(), vela::data::SpecificationForBase<Class>::get());
}

TEST(SchemaAdaptors, OrderTheSameWaySeenFromEitherSide) {
    Class someClass = defineClass("handles.order.Class", {"a"});
    Class lazy = vela::data::lookupClass(uniqueName("handles.order.Lazy").c_str(), false, nullptr, true);
    Attribute attribute = someClass.attribute(0);
    Property property(vela::schema_provider::SchemaProvider::transientProvider()->findOrAddProperty(
        uniqueName("handles.order.property").c_str(), int32().get()));
    // By logical type: Property (0x200000), Attribute (0x400000), Class
    // (0x800000).
    struct Case {
        const vela::data_adaptor::Adaptor* left;
        const vela::data_adaptor::Adaptor* right;
        // Expected result of left against right; the loop expects its negative with the sides
        // changed over.
        int order;
    };
    const Case cases[] = {
        {attribute.adaptor(), someClass.adaptor(), -1}, {property.adaptor(), someClass.adaptor(), -1},
        {attribute.adaptor(), lazy.adaptor(), -1},      {property.adaptor(), lazy.adaptor(), -1},
        {property.adaptor(), attribute.adaptor(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left->className()) + " against " + c.right->className());
        EXPECT_EQ(c.left->compare(*c.right), c.order);
        EXPECT_EQ(c.right->compare(*c.left), -c.order);
    }
}

TEST(ClassHandle, CopiesShareTheAdaptorAndCountIt) {
    Class original = defineClass("handles.Counted");
    const int before = original.adaptor()->referenceCount();
    {
        Class copy(original);
        Class moved(std::move(copy));
        EXPECT_EQ(copy.adaptor(), original.adaptor());  // a move copies
        // copy still holds the adaptor after the move, so copy and moved add one reference each.
        EXPECT_EQ(original.adaptor()->referenceCount(), before + 2);
        // Assigning a handle of the same adaptor must give back as many references as it takes, so
        // the count stays at two more.
        moved = original;
        EXPECT_EQ(original.adaptor()->referenceCount(), before + 2);
    }
    EXPECT_EQ(original.adaptor()->referenceCount(), before);
}

}  // namespace
