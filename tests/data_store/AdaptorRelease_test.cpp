// Dropping a graph of transient objects that refer to one another through
// references, lists of references, maps and strings releases every adaptor
// in it: the process's count of live adaptors comes back to what it was. A
// reference is no owner, so a cycle of references holds nothing alive.
// (Under the sanitizer build LeakSanitizer also watches every test for
// memory that is never freed.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "vela/data/DataSpecificationBuilder.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/LiveAdaptors.h"
#include "vela/data_store/CollectionFactory.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/StringFactory.h"

using namespace object_test;
using vela::data::Class;
using vela::data::List;
using vela::data::Map;
using vela::data::Object;
using vela::data::Reference;
using vela::data::Utf8String;
using vela::data_adaptor::test_seam::liveAdaptors;

namespace {

Specification utf8() {
    return vela::data::DataSpecificationBuilder<16>()
        .setEncoding(vela::data::StringEncoding::Utf8)
        .setStorage(vela::data::StringStorage::Variable)
        .build(DataSpecificationLevel::Access);
}

Specification mapOf(const Specification& key, const Specification& value) {
    return vela::data::DataSpecificationBuilder<65536>()
        .setKeySpecification(key)
        .setElementSpecification(value)
        .build(DataSpecificationLevel::Access);
}

// A Variable designating what `handle` holds.
vela::data::Variable holding(const vela::data::Accessor& handle) {
    vela::data::Variable v;
    Access::setVariable(v, nullptr, nullptr, handle.adaptor());
    return v;
}

// A node: a label, the next node, a list of other nodes, nodes by name and
// a list of lists of numbers.
Class nodeClass() {
    static const Class node = [] {
        const std::string name = uniqueName("Node");
        return activateClass(name, {{"label", utf8()},
                                    {"next", referenceTo(name)},
                                    {"others", list(referenceTo(name))},
                                    {"byName", mapOf(utf8(), referenceTo(name))},
                                    {"numbers", list(list(int32()))}});
    }();
    return node;
}

// Builds `count` nodes, each referring to every node (itself included)
// through its list and map and to the next one in a ring, with a label and
// numbers; answers the nodes.
std::vector<Object> graph(int count) {
    std::vector<Object> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(vela::data::createTransientObject(nodeClass()));
    for (int i = 0; i < count; ++i) {
        Object& node = nodes[i];
        const std::string label = "node " + std::to_string(i);
        Access::get<Utf8String>(node["label"]).set(label.c_str());
        Access::get<Reference>(node["next"]).set(nodes[(i + 1) % count], true);
        List others = Access::get<List>(node["others"]);
        Map byName = Access::get<Map>(node["byName"]);
        for (int j = 0; j < count; ++j) {
            Reference to = vela::data::createReference(nodes[j], false);
            const vela::data::Variable element = holding(to);
            others.append(element);
            Utf8String key = vela::data::createUtf8String();
            key.set(("to " + std::to_string(j)).c_str());
            EXPECT_TRUE(byName.add(holding(key), element));
        }
        List numbers = Access::get<List>(node["numbers"]);
        for (int j = 0; j < 3; ++j) {
            List row = vela::data::createList(list(int32()));
            for (int k = 0; k <= j; ++k) row.append(freeValue(k));
            numbers.append(holding(row));
        }
    }
    return nodes;
}

TEST(AdaptorRelease, DroppingAGraphOfObjectsReleasesEveryAdaptor) {
    nodeClass();  // the class and its attributes live on
    const long long before = liveAdaptors();
    {
        std::vector<Object> nodes = graph(6);
        // Six objects, each with its string, its lists, its map and their
        // contents alive.
        EXPECT_GE(liveAdaptors(), before + 6 * 5);
        // The graph is whole: each node's list reaches every node.
        for (const Object& node : nodes) {
            List others = Access::get<List>(Object(node)["others"]);
            ASSERT_EQ(others.size(), 6u);
            EXPECT_EQ(Access::get<Reference>(others[3]).referencedObject().adaptor(), nodes[3].adaptor());
            EXPECT_EQ(Access::get<Map>(Object(node)["byName"]).size(), 6u);
        }
    }
    EXPECT_EQ(liveAdaptors(), before);
}

TEST(AdaptorRelease, HandlesKeptPastTheirObjectsReleaseWhatTheyHoldWhenDropped) {
    nodeClass();
    const long long before = liveAdaptors();
    {
        List kept;
        Utf8String label;
        Reference next;
        {
            std::vector<Object> nodes = graph(3);
            kept = Access::get<List>(nodes[0]["numbers"]);
            label = Access::get<Utf8String>(nodes[1]["label"]);
            next = Access::get<Reference>(nodes[2]["next"]);
        }
        // What a handle still holds stays readable after its objects went.
        EXPECT_EQ(kept.size(), 3u);
        EXPECT_STREQ(label.get(), "node 1");
        EXPECT_GT(liveAdaptors(), before);
    }
    EXPECT_EQ(liveAdaptors(), before);
}

TEST(AdaptorRelease, CopiesOfAHandleReleaseTheAdaptorOnlyWithTheLastOne) {
    const long long before = liveAdaptors();
    {
        List first = vela::data::createList(list(int32()));
        first.append(freeValue(1));
        const long long withList = liveAdaptors();
        EXPECT_GT(withList, before);
        {
            List second = first;
            List third = std::move(second);
            EXPECT_EQ(liveAdaptors(), withList);
        }
        EXPECT_EQ(liveAdaptors(), withList);
        EXPECT_EQ(first.size(), 1u);
    }
    EXPECT_EQ(liveAdaptors(), before);
}

}  // namespace
