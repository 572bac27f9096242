/*
 * Checks the behaviour that the data_adaptor interfaces supply themselves: removal by value, class
 * names, edge hashing and copying, and the ordering of references. Small subclasses fill in the
 * virtual functions with plain members or fixed answers, so the results checked come from the
 * inherited code working through those overrides. Objects, edges and walks live on the stack and
 * are linked by bare pointers, while references are created on the heap and handed to an Accessor.
 * Refused calls are checked by both the number and the text of the error they report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_store/StoreTestSupport.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Edge.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_adaptor/Walk.h"

using store_test::expectReport;
using store_test::FakeObject;
using store_test::FakeReference;
using vela::data::SpecificationForBase;
using vela::data::Variable;
using vela::data::details::ValueAccess;
namespace adaptor = vela::data_adaptor;

namespace {

// Stores an int exactly, because IntegerList::values() reads its elements back as int.
Variable integer(int value) {
    Variable variable;
    ValueAccess::set<int>(variable, value);
    return variable;
}

// A list of integers held as free Variables; elementAt hands out copies.
class IntegerList : public adaptor::List {
public:
    explicit IntegerList(std::vector<int> values) : List(nullptr, nullptr) {
        for (int value : values) elements_.push_back(integer(value));
    }
    std::vector<int> values() const {
        std::vector<int> result;
        for (const Variable& element : elements_) result.push_back(ValueAccess::get<int>(element));
        return result;
    }
    using List::remove;

    int compare(const adaptor::Adaptor&) const override { return 0; }
    void setEqualTo(const adaptor::Adaptor&) override {}
    bool createCollection() override { return false; }
    bool deleteCollection() override { return false; }
    bool exists() const override { return true; }
    bool empty() const override { return elements_.empty(); }
    unsigned long long size() const override { return elements_.size(); }
    void clear() override { elements_.clear(); }
    adaptor::Sequence* elements() override { return nullptr; }
    // at() throws for an index past the end, so inherited code that runs too far fails the test
    // instead of reading outside the vector.
    void elementAt(unsigned long long index, Variable& out) const override { out = elements_.at(index); }
    unsigned long long capacity() const override { return elements_.capacity(); }
    unsigned long long fixedCapacity() const override { return 0; }
    unsigned long long fixedSize() const override { return 0; }
    void reserve(unsigned long long count) override { elements_.reserve(count); }
    // The index must not exceed size(); one equal to size() inserts at the end.
    void insert(unsigned long long index, const Variable& value) override {
        elements_.insert(elements_.begin() + static_cast<long>(index), value);
    }
    // This overload alone would hide the inherited remove() that takes a value; the using
    // declaration above keeps both callable. The index must be below size().
    void remove(unsigned long long index) override { elements_.erase(elements_.begin() + static_cast<long>(index)); }
    void append(const Variable& value) override { elements_.push_back(value); }

private:
    std::vector<Variable> elements_;
};

// Only the first match goes: taking 1 from {1, 2, 1} leaves {2, 1}, with the later 1 still in
// place. A value that is not found and an empty list change nothing.
TEST(ListDefaults, RemovingByValueRemovesOnlyTheFirstEqualElement) {
    struct Case {
        std::vector<int> before;
        Variable value;
        std::vector<int> after;
    };
    Variable wideOne;
    // The same number as a long long, while the list elements it is compared with are ints.
    ValueAccess::set<long long>(wideOne, 1);
    const Case cases[] = {
        {{1, 2, 1}, integer(1), {2, 1}},
        {{1, 2, 1}, integer(2), {1, 1}},
        {{1, 2, 1}, integer(5), {1, 2, 1}},
        {{}, integer(1), {}},
        {{3, 1}, wideOne, {3}},  // equal by value across widths
    };
    for (const Case& c : cases) {
        IntegerList list(c.before);
        list.remove(c.value);
        EXPECT_EQ(list.values(), c.after);
    }
}

// A UTF-8 label with fixed contents.
class Label : public adaptor::Utf8String {
public:
    // Keeps the pointer and not a copy, so the text must outlive the label; the string literals
    // passed below do.
    explicit Label(const char* text) : Utf8String(nullptr, nullptr), text_(text) {}
    const char* getImpl() const override { return text_; }
    int compare(const adaptor::Adaptor&) const override { return 0; }
    void setEqualTo(const adaptor::Adaptor&) override {}
    // Length and size answer 0 whatever the text is, so a caller that wants the contents has to
    // read getImpl() up to its terminator.
    unsigned long long length() const override { return 0; }
    unsigned long long size() const override { return 0; }
    unsigned long long capacity() const override { return 0; }
    void reserve(unsigned long long) override {}
    unsigned long long fixedCapacity() const override { return 0; }
    // The null check must come first, since the second half dereferences the pointer. A null text
    // is both null and empty, while "" is empty but not null.
    bool empty() const override { return text_ == nullptr || *text_ == '\0'; }
    bool isNull() const override { return text_ == nullptr; }
    adaptor::Sequence* characters() override { return nullptr; }
    int compare(char32_t) const override { return 0; }
    int compare(char16_t) const override { return 0; }
    int compare(char) const override { return 0; }

protected:
    void clearImpl() override {}
    void setImpl(const wchar_t*) override {}
    void setImpl(const char*) override {}
    void appendImpl(const wchar_t*) override {}
    void appendImpl(const char*) override {}

private:
    const char* text_;
};

// An edge that keeps the four parts it is given; the objects are not owned.
class PlainEdge : public adaptor::Edge {
public:
    PlainEdge() : Edge(nullptr) {}
    adaptor::Attribute* attribute() const override { return attribute_; }
    void setFrom(adaptor::Object* object) override { from_ = object; }
    void setAttribute(adaptor::Attribute* attribute) override { attribute_ = attribute; }
    void setEdgeData(adaptor::Object* object) override { edgeData_ = object; }
    void setTo(adaptor::Object* object) override { to_ = object; }
    adaptor::Object* from() override { return from_; }
    // The edge holds its ends and data as objects only, so the three reference getters answer
    // null.
    adaptor::Reference* fromReference() override { return nullptr; }
    adaptor::Utf8String* label() override { return label_; }
    adaptor::Object* edgeData() override { return edgeData_; }
    adaptor::Reference* edgeDataReference() override { return nullptr; }
    adaptor::Object* to() override { return to_; }
    adaptor::Reference* toReference() override { return nullptr; }
    // Not an override: the tests use it to give the edge a label, which setEqualTo() and the other
    // setters here do not cover.
    void setLabel(adaptor::Utf8String* label) { label_ = label; }

private:
    // All parts start as null, which the hash of a bare edge and the unset attribute after
    // setEqualTo() rely on.
    adaptor::Object* from_ = nullptr;
    adaptor::Attribute* attribute_ = nullptr;
    adaptor::Object* edgeData_ = nullptr;
    adaptor::Object* to_ = nullptr;
    adaptor::Utf8String* label_ = nullptr;
};

// A walk without edges. It also serves as the adaptor of the wrong kind where an edge or a
// reference must refuse its argument.
class EmptyWalk : public adaptor::Walk {
public:
    EmptyWalk() : Walk(nullptr) {}
    void setEqualTo(const adaptor::Adaptor&) override {}
    unsigned long long length() const override { return 0; }
    adaptor::Edge* first() override { return nullptr; }
    adaptor::Edge* last() override { return nullptr; }
    adaptor::Sequence* edges() override { return nullptr; }
    void append(const adaptor::Walk*) override {}
    void append(adaptor::Edge*) override {}
};

// The subclasses defined here do not override className(), so the answers name the interfaces and
// not the test classes.
TEST(AdaptorInterfaces, EachAnswersItsQualifiedName) {
    FakeObject object;
    FakeReference reference;
    IntegerList list({});
    Label label("x");
    PlainEdge edge;
    EmptyWalk walk;
    EXPECT_STREQ(object.className(), "vela::data_adaptor::Object");
    EXPECT_STREQ(reference.className(), "vela::data_adaptor::Reference");
    EXPECT_STREQ(list.className(), "vela::data_adaptor::List");
    EXPECT_STREQ(label.className(), "vela::data_adaptor::Utf8String");
    EXPECT_STREQ(edge.className(), "vela::data_adaptor::Edge");
    EXPECT_STREQ(walk.className(), "vela::data_adaptor::Walk");
}

// The second edge has a target and the first has none, yet both directions compare as 0: the
// inherited compare() does not tell edges apart by their parts.
TEST(EdgeDefaults, EdgesAndWalksCarryTheirStandardSpecificationsAndAllCompareEqual) {
    PlainEdge first, second;
    FakeObject to(nullptr, 5);
    second.setTo(&to);
    EmptyWalk walk, other;
    EXPECT_EQ(first.specification(true), SpecificationForBase<vela::data::Edge>::get());
    EXPECT_EQ(walk.specification(true), SpecificationForBase<vela::data::Walk>::get());
    EXPECT_EQ(first.compare(second), 0);
    EXPECT_EQ(second.compare(first), 0);
    EXPECT_EQ(walk.compare(other), 0);
}

// The parts are joined as text and not added: edge data 17 and target 5 give "175". The label is
// set as well but left out, because edge data takes precedence over it.
TEST(EdgeDefaults, HashCodeIsTheEdgeDataOrLabelFollowedByTheTarget) {
    FakeObject data(nullptr, 17);
    FakeObject to(nullptr, 5);
    Label label("knows");
    PlainEdge withData;
    withData.setEdgeData(&data);
    withData.setTo(&to);
    withData.setLabel(&label);
    EXPECT_EQ(withData.hashCode(), "175");

    // Without edge data the label takes its place, so "knows" and 5 give "knows5".
    PlainEdge withLabel;
    withLabel.setTo(&to);
    withLabel.setLabel(&label);
    EXPECT_EQ(withLabel.hashCode(), "knows5");

    // Parts that are missing add nothing, so an edge with none hashes to an empty string and
    // raises no error.
    PlainEdge bare;
    EXPECT_EQ(bare.hashCode(), "");
}

// An object whose identifier is a real number.
class RealIdentified : public FakeObject {
public:
    // Answers the identifier as a double, so that a caller expecting an integer meets the wrong
    // type.
    void identifier(Variable& out) const override { ValueAccess::set<double>(out, 2.5); }
};

TEST(EdgeDefaults, HashCodeRefusesAnIdentifierThatIsNotAnInteger) {
    RealIdentified to;
    PlainEdge edge;
    // The target is the only part set, so the error can come only from reading its identifier.
    edge.setTo(&to);
    expectReport([&] { edge.hashCode(); }, 27, "Provided value is a Float64, but must be a UInt64.");
}

TEST(EdgeDefaults, SetEqualToSharesTheOtherEdgesParts) {
    // Declared before the edges, so the objects are destroyed after the edges that point at them.
    FakeObject from, data, to;
    PlainEdge source;
    source.setFrom(&from);
    source.setEdgeData(&data);
    source.setTo(&to);
    PlainEdge target;
    target.setEqualTo(source);
    // Addresses are compared, so a target that held copies of the objects would fail.
    EXPECT_EQ(target.from(), &from);
    EXPECT_EQ(target.edgeData(), &data);
    EXPECT_EQ(target.to(), &to);
    EXPECT_EQ(target.attribute(), nullptr);
}

TEST(EdgeDefaults, SetEqualToRefusesWhatIsNotAnEdge) {
    PlainEdge edge;
    EmptyWalk walk;
    // Built from the specifications' own text, so the check does not depend on how they are
    // spelled.
    const std::string expected = std::string("Provided value is a ") +
                                 SpecificationForBase<vela::data::Walk>::get()->toString() + ", but must be a " +
                                 SpecificationForBase<vela::data::Edge>::get()->toString() + ".";
    expectReport([&] { edge.setEqualTo(walk); }, 27, expected);
    FakeObject nothing;  // no specification at all
    // A missing specification has its own error, 42, and is not reported as the type mismatch 27.
    expectReport([&] { edge.setEqualTo(nothing); }, 42, "NULL data specification.");
}

// Answers a new heap object that the caller has to take charge of; the tests below put each one
// straight into an Accessor.
FakeReference* referenceTo(unsigned int dataStoreId, unsigned long long number) {
    auto* reference = new FakeReference(nullptr, SpecificationForBase<vela::data::Reference>::get(), dataStoreId);
    reference->setIdentifierNumber(number);
    return reference;
}

// The store id decides first: 9 in store 0 comes before 1 in store 1. The identifiers count only
// within one store, as with 7 after 5 in store 1.
TEST(ReferenceDefaults, OrderByStoreIdThenByIdentifier) {
    struct Case {
        unsigned int leftStore;
        unsigned long long leftNumber;
        unsigned int rightStore;
        unsigned long long rightNumber;
        int sign;
    };
    const Case cases[] = {
        {0, 9, 1, 1, -1}, {1, 1, 0, 9, 1}, {0, 3, 0, 5, -1}, {1, 5, 1, 5, 0}, {1, 7, 1, 5, 1},
    };
    for (const Case& c : cases) {
        const vela::data::Accessor left(referenceTo(c.leftStore, c.leftNumber));
        const vela::data::Accessor right(referenceTo(c.rightStore, c.rightNumber));
        const int result = left.adaptor()->compare(*right.adaptor());
        // Reduces the result to -1, 0 or 1, because only its sign is checked: a result of 4 gives
        // 1 - 0 = 1, and -4 gives 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << c.leftStore << "/" << c.leftNumber << " against " << c.rightStore << "/" << c.rightNumber;
    }
}

// The object's identifier is 5, so the reference to 5 compares as equal and the one to 4 as
// smaller.
TEST(ReferenceDefaults, ComparesWithAnObjectByItsIdentifier) {
    FakeObject object(nullptr, 5, SpecificationForBase<vela::data::Object>::get());
    const vela::data::Accessor same(referenceTo(1, 5));
    const vela::data::Accessor smaller(referenceTo(1, 4));
    EXPECT_EQ(same.adaptor()->compare(object), 0);
    EXPECT_LT(smaller.adaptor()->compare(object), 0);
}

// A walk is neither a reference nor an object, so it has no identifier to compare with and the
// call must report error 36 instead of giving an order.
TEST(ReferenceDefaults, RefusesToCompareWithAnythingElse) {
    const vela::data::Accessor reference(referenceTo(0, 1));
    EmptyWalk walk;
    expectReport([&] { reference.adaptor()->compare(walk); }, 36, "Cannot compare a Walk to a reference: other.");
}

}  // namespace
