// The defaults of DataVisitor: a visitor that overrides only the leaves
// still walks every container, a map's key before its value and an object's
// attribute before the attribute's value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accessors/CollectionTestSupport.h"
#include "data_store/ObjectTestSupport.h"
#include "vela/data/DataVisitor.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/Attribute.h"

using namespace vela::data;

namespace {

class LeafRecorder : public DataVisitor {
public:
    // Holds one entry per callback in order of arrival, so comparing the whole vector checks both
    // what was visited and when.
    std::vector<std::string> calls;
    void visitNull() override { calls.push_back("null"); }
    void visit(int value) override { calls.push_back(std::to_string(value)); }
    // The @ keeps an attribute's name apart from the values recorded beside it.
    void visit(const Attribute& attribute) override { calls.push_back(std::string("@") + attribute.name()); }
};

TEST(DataVisitorDefaults, MapKeysComeBeforeTheirValues) {
    Map map = createMap(collection_test::mapOf(collection_test::int32Spec(), collection_test::int32Spec()));
    // The larger key goes in first, yet key 1 is expected first: entries come out in key order,
    // not in the order they were added. Each value is ten times its key, so a swapped pair would
    // show.
    map.add(collection_test::integer(2), collection_test::integer(20));
    map.add(collection_test::integer(1), collection_test::integer(10));
    LeafRecorder visitor;
    collection_test::holding(map).accept(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"1", "10", "2", "20"}));
}

TEST(DataVisitorDefaults, ObjectAttributesComeBeforeTheirValues) {
    const Class c = object_test::activateClass(object_test::uniqueName("Visited"),
                                               {{"a", object_test::int32()}, {"b", object_test::int32()}});
    Object o = createTransientObject(c);
    object_test::write(o.attributeValue("a"), 1);
    object_test::write(o.attributeValue("b"), 2);
    LeafRecorder visitor;
    collection_test::holding(o).accept(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"@a", "1", "@b", "2"}));

    // A fresh recorder is needed because calls accumulate across walks. The class by itself has
    // attributes but no values, so just the names come out.
    LeafRecorder classVisitor;
    collection_test::holding(c).accept(classVisitor);
    EXPECT_EQ(classVisitor.calls, (std::vector<std::string>{"@a", "@b"}));
}

// Answers false from visitMiddle(List) at the element `stopAt` (1 is the
// first), or from visitStart(List) when `stopAt` is 0.
class StoppingVisitor : public DataVisitor {
public:
    explicit StoppingVisitor(int stopAt) : stopAt_(stopAt) {}
    std::vector<std::string> calls;
    bool visitStart(const List&) override {
        calls.push_back("start");
        return stopAt_ != 0;
    }
    bool visitMiddle(const List&, const Variable& element) override {
        calls.push_back(std::to_string(collection_test::Access::get<int>(element)));
        // The vector already holds "start" and the current element, so its size less one is the
        // element's place counted from 1. With stopAt_ 2, element 1 gives 1 and the walk goes on;
        // element 2 gives 2 and the answer is false.
        return static_cast<int>(calls.size()) - 1 != stopAt_;
    }
    void visitEnd(const List&) override { calls.push_back("end"); }

private:
    int stopAt_;
};

TEST(DataVisitorDefaults, StartAndMiddleStopTheWalk) {
    Variable list = collection_test::holding(collection_test::listOfIntegers({1, 2, 3}));
    StoppingVisitor atSecond(2);
    list.accept(atSecond);
    // Stopping in the middle still brings the closing visitEnd call, while a false visitStart,
    // tested next, skips the elements and visitEnd alike.
    EXPECT_EQ(atSecond.calls, (std::vector<std::string>{"start", "1", "2", "end"}));
    StoppingVisitor atStart(0);
    list.accept(atStart);
    EXPECT_EQ(atStart.calls, std::vector<std::string>{"start"});
    // -1 matches neither 0 nor an element's place, so this visitor never stops the walk; an empty
    // list still gets its start and end.
    StoppingVisitor empty(-1);
    collection_test::holding(collection_test::listOfIntegers({})).accept(empty);
    EXPECT_EQ(empty.calls, (std::vector<std::string>{"start", "end"}));
}

TEST(DataVisitorDefaults, AnEmptyVariableIsOnlyNull) {
    LeafRecorder visitor;
    Variable empty;
    empty.accept(visitor);
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"null"});
}

}  // namespace
