// Several processes on one server at once: they activate the same classes
// and make objects side by side, singly and in groups; every object gets a
// kaId no other has, each class name one class, and afterwards every process
// finds every object, by scan and by kaId. Processes changing one object in
// groups at once leave it as one of them wrote it, and each sees the last
// committed change at its next open.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "postgres_store/ServerTestSupport.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/Error.h"
#include "vela/schema_provider/Class.h"

using namespace server_test;
using object_test::Access;
using object_test::write;
using vela::data::Class;
using vela::data::Object;

namespace {

constexpr int Writers = 5;
constexpr const char* ClassNames[2] = {"many.Left", "many.Right"};

Class sharedClass(int which) {
    vela::data::Class made = vela::data::ClassBuilder(ClassNames[which])
                                 .addAttribute("writer", object_test::int32())
                                 .addAttribute("seq", object_test::int32())
                                 .build();
    return activatedShared(made, ClassNames[which]);
}

// One object as a writer made it: its kaId, class (0 or 1), writer and seq.
using Made = std::tuple<unsigned long long, int, int, int>;

std::vector<Made> madeBy(const ExchangeFolder& folder, int writer) {
    std::vector<Made> made;
    std::ifstream in(folder.file("ids." + std::to_string(writer)));
    unsigned long long id = 0;
    int which = 0;
    int seq = 0;
    while (in >> id >> which >> seq) made.emplace_back(id, which, writer, seq);
    return made;
}

std::vector<Made> madeByAll(const ExchangeFolder& folder) {
    std::vector<Made> all;
    for (int writer = 1; writer <= Writers; ++writer) {
        const std::vector<Made> own = madeBy(folder, writer);
        all.insert(all.end(), own.begin(), own.end());
    }
    return all;
}

// What this process finds of both classes by scanning: (writer, seq) to
// kaId; fails on a pair found twice.
std::map<std::pair<int, int>, unsigned long long> scanned(int which) {
    std::map<std::pair<int, int>, unsigned long long> found;
    vela::data::Sequence scan = vela::data::createScanSequence(0, ClassNames[which]);
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        const auto key = std::make_pair(Access::get<int>(object["writer"]), Access::get<int>(object["seq"]));
        require(found.emplace(key, vela::data::oidFor(object).value()).second, "a scan finds each object once");
    }
    return found;
}

// Every object that every writer made, found by this process by scan and
// by kaId, with the values its writer gave it.
void findEveryObject(const std::vector<Made>& all) {
    std::map<std::pair<int, int>, unsigned long long> found[2] = {scanned(0), scanned(1)};
    require(found[0].size() + found[1].size() == all.size(), "the scans find every object and no other");
    const unsigned numbers[2] = {sharedClass(0).classNumber(), sharedClass(1).classNumber()};
    for (const Made& made : all) {
        const int which = std::get<1>(made);
        const auto key = std::make_pair(std::get<2>(made), std::get<3>(made));
        const auto scannedOne = found[which].find(key);
        require(scannedOne != found[which].end() && scannedOne->second == std::get<0>(made),
                "the scan finds the object under its kaId");
        Object object = vela::data::objectFor(kaId::fromValue(std::get<0>(made)), false);
        require(static_cast<bool>(object), "the object is found by its kaId");
        require(object.getClass(false).classNumber() == numbers[which], "of its class");
        require(Access::get<int>(object["writer"]) == key.first && Access::get<int>(object["seq"]) == key.second,
                "with its writer's values");
    }
}

// A writer: both classes activated (in an order of its own), then
// PerWriter objects, blocks of ten alternately in a group and singly, of
// both classes; the class numbers it got and the objects it made go to its
// files. Once all have written, it finds every object of every writer.
void writer(int self, const ExchangeFolder& folder, Gate& start, Gate& written, Gate& check) {
    constexpr int PerWriter = 120;
    start.pass();
    const Class first = sharedClass(self % 2);
    const Class second = sharedClass(1 - self % 2);
    const Class classes[2] = {self % 2 == 0 ? first : second, self % 2 == 0 ? second : first};
    std::ofstream(folder.file("classes." + std::to_string(self)))
        << classes[0].classNumber() << ' ' << classes[1].classNumber() << '\n';
    std::ofstream ids(folder.file("ids." + std::to_string(self)));
    for (int seq = 0; seq < PerWriter; seq += 10) {
        const bool grouped = (seq / 10) % 2 == 0;
        std::unique_ptr<vela::data_store::ChangeGroup> group;
        if (grouped) group = std::make_unique<vela::data_store::ChangeGroup>();
        std::vector<Made> block;
        for (int k = seq; k < seq + 10; ++k) {
            const int which = (k + self) % 2;
            Object made = vela::data::createPersistentObject(classes[which]);
            write(made["writer"], self);
            write(made["seq"], k);
            block.emplace_back(vela::data::oidFor(made).value(), which, self, k);
        }
        if (group != nullptr) group->commit();
        group.reset();
        // Logged once durable.
        for (const Made& made : block)
            ids << std::get<0>(made) << ' ' << std::get<1>(made) << ' ' << std::get<3>(made) << '\n';
    }
    ids.close();
    written.open(1);
    check.pass();
    const std::vector<Made> all = madeByAll(folder);
    require(all.size() == static_cast<std::size_t>(Writers * PerWriter), "every writer logged its objects");
    findEveryObject(all);
}

void manyWritersAtOnce() {
    const ExchangeFolder folder;
    Gate start;
    Gate written;
    Gate check;
    Children children;
    for (int self = 1; self <= Writers; ++self)
        children.start([&, self] { writer(self, folder, start, written, check); });
    start.open(Writers);
    children.await(written, Writers, std::chrono::seconds(240));
    check.open(Writers);
    require(children.allSucceed(), "every writer makes its objects and finds every other's");

    // One number per class name, the same in every process.
    std::set<std::pair<unsigned, unsigned>> numbers;
    for (int self = 1; self <= Writers; ++self) {
        std::ifstream in(folder.file("classes." + std::to_string(self)));
        unsigned left = 0;
        unsigned right = 0;
        require(static_cast<bool>(in >> left >> right), "the writer logged its classes");
        numbers.emplace(left, right);
    }
    require(numbers.size() == 1, "every process got the same class for each name");
    require(numbers.begin()->first != numbers.begin()->second && numbers.begin()->first != 0,
            "two names, two classes");
    // Every kaId handed out once, across the processes.
    const std::vector<Made> all = madeByAll(folder);
    std::set<unsigned long long> ids;
    for (const Made& made : all) ids.insert(std::get<0>(made));
    require(ids.size() == all.size(), "no two objects share a kaId");
    // And a process that made none of them finds them all.
    require(sharedClass(0).classNumber() == numbers.begin()->first &&
                sharedClass(1).classNumber() == numbers.begin()->second,
            "a later process finds the same classes");
    findEveryObject(all);
}

TEST(ManyProcesses, WritersAtOnceGetUniqueKaIdsOneClassPerNameAndFindEveryObject) {
    REQUIRE_SERVER();
    EXPECT_IN_FRESH_PROCESS(manyWritersAtOnce());
}

// Two processes, each in a group, make the first objects of two new classes
// in opposite orders, one object each before the other process starts on
// its second class: neither waits for the other's group, and both commit.
void firstObjectsInOppositeOrders() {
    const char* const names[2] = {"order.First", "order.Second"};
    Gate activated;
    Gate go;
    Gate made;
    Gate second;
    Children children;
    for (int self = 0; self < 2; ++self)
        children.start([&, self] {
            Class classes[2];
            for (int which = 0; which < 2; ++which)
                classes[which] = activatedShared(
                    vela::data::ClassBuilder(names[which]).addAttribute("seq", object_test::int32()).build(),
                    names[which]);
            activated.open(1);
            go.pass();
            vela::data_store::ChangeGroup group;
            Object one = vela::data::createPersistentObject(classes[self]);
            write(one["seq"], self);
            made.open(1);
            second.pass();
            Object other = vela::data::createPersistentObject(classes[1 - self]);
            write(other["seq"], self);
            group.commit();
        });
    children.await(activated, 2, std::chrono::seconds(60));
    go.open(2);
    children.await(made, 2, std::chrono::seconds(60));
    second.open(2);
    require(children.allSucceed(), "both groups commit");
    for (const char* name : names) {
        std::multiset<int> seqs;
        vela::data::Sequence scan = vela::data::createScanSequence(0, name);
        while (scan.next()) seqs.insert(Access::get<int>(Access::get<Object>(scan.current())["seq"]));
        require(seqs == std::multiset<int>({0, 1}), "each class has the object of each process");
    }
}

TEST(ManyProcesses, GroupsMakingTheFirstObjectsOfTwoClassesInOppositeOrdersBothCommit) {
    REQUIRE_SERVER();
    EXPECT_IN_FRESH_PROCESS(firstObjectsInOppositeOrders());
}

// ---- One object changed by many at once ----------------------------------------

Class pairClass() {
    vela::data::Class made = vela::data::ClassBuilder("many.Pair")
                                 .addAttribute("a", object_test::int32())
                                 .addAttribute("b", object_test::int32())
                                 .build();
    return activatedShared(made, "many.Pair");
}

unsigned long long pairId(const ExchangeFolder& folder) {
    std::ifstream in(folder.file("pair"));
    unsigned long long id = 0;
    require(static_cast<bool>(in >> id), "the pair's kaId is logged");
    return id;
}

// The pair's two values, read in one group (at one open).
std::pair<int, int> readPair(unsigned long long id) {
    vela::data_store::ChangeGroup group;
    Object pair = vela::data::objectFor(kaId::fromValue(id), false);
    require(static_cast<bool>(pair), "the pair is found");
    const std::pair<int, int> values(Access::get<int>(pair["a"]), Access::get<int>(pair["b"]));
    group.commit();
    return values;
}

// Each changer writes both values of the pair to its own number for the
// round, in one group per round. A group the store refuses (a conflict it
// reports) is logged as such and must leave nothing.
void changer(int self, const ExchangeFolder& folder, Gate& start, Gate& done, Gate& check) {
    constexpr int Rounds = 40;
    start.pass();
    const unsigned long long id = pairId(folder);
    pairClass();
    std::ofstream committed(folder.file("committed." + std::to_string(self)));
    for (int round = 0; round < Rounds; ++round) {
        const int value = self * 1000 + round;
        try {
            vela::data_store::ChangeGroup group;
            Object pair = vela::data::objectFor(kaId::fromValue(id), false);
            require(static_cast<bool>(pair), "the pair is found");
            require(Access::get<int>(pair["a"]) == Access::get<int>(pair["b"]),
                    "an open finds both values of one committed group");
            write(pair["a"], value);
            write(pair["b"], value);
            group.commit();
            committed << value << '\n' << std::flush;
        } catch (const vela::error::Exception& refused) {
            std::fprintf(stderr, "changer %d, round %d: %s\n", self, round, refused.what());
        }
    }
    done.open(1);
    // A change that another process commits now is seen at the next open.
    check.pass();
    require(readPair(id) == std::make_pair(777777, 777777), "the last committed change is seen at the next open");
}

void manyChangersOfOneObject() {
    const ExchangeFolder folder;
    {
        Children setup;
        setup.start([&] {
            Object pair = vela::data::createPersistentObject(pairClass());
            write(pair["a"], -1);
            write(pair["b"], -1);
            std::ofstream(folder.file("pair")) << vela::data::oidFor(pair).value() << '\n';
        });
        require(setup.allSucceed(), "the pair is made");
    }
    const unsigned long long id = pairId(folder);
    Gate start;
    Gate done;
    Gate check;
    Children changers;
    for (int self = 1; self <= Writers; ++self)
        changers.start([&, self] { changer(self, folder, start, done, check); });
    start.open(Writers);
    changers.await(done, Writers, std::chrono::seconds(240));
    // Every changer has ended its rounds and logged its commits.
    std::set<int> committed;
    for (int self = 1; self <= Writers; ++self) {
        std::ifstream in(folder.file("committed." + std::to_string(self)));
        for (int value; in >> value;) committed.insert(value);
    }
    require(!committed.empty(), "the changers committed something");
    {
        Children last;
        last.start([&] {
            pairClass();
            const std::pair<int, int> now = readPair(id);
            require(now.first == now.second && committed.count(now.first) == 1,
                    "the pair holds both values of one committed group");
            vela::data_store::ChangeGroup group;
            Object pair = vela::data::objectFor(kaId::fromValue(id), false);
            write(pair["a"], 777777);
            write(pair["b"], 777777);
            group.commit();
        });
        require(last.allSucceed(), "a last change is committed");
    }
    check.open(Writers);
    require(changers.allSucceed(), "every changer sees one whole group at each open");
    pairClass();
    require(readPair(id) == std::make_pair(777777, 777777), "the last commit stands whole");
}

TEST(ManyProcesses, GroupsChangingOneObjectAtOnceNeverInterleaveAndTheNextOpenSeesTheLastCommit) {
    REQUIRE_SERVER();
    EXPECT_IN_FRESH_PROCESS(manyChangersOfOneObject());
}

}  // namespace
