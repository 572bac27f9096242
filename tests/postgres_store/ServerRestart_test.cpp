// The server stopped under a client in the middle of a group: the group is
// gone as a whole (its new objects, its changes and its deletion alike),
// the client hears of it through a clear error of the data layer that
// names the lost connection and shows no password, and the same process's
// next group succeeds against the server started again. Whether the client
// notices at its next change, at the commit, or at a commit while the
// server is still down, the outcome is the same; a process started
// afterwards finds only what was committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "postgres_store/ServerTestSupport.h"
#include "vela/data/DataComponent.h"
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

// When the client meets the stopped server.
enum class Interruption {
    NextChange,       // stopped and started again; the group then changes an object
    Commit,           // stopped and started again; the group then commits
    CommitWhileDown,  // stopped; the group commits before the server is started again
};

struct Case {
    const char* name;
    Interruption interruption;
};

const Case Cases[] = {
    {"restart.NextChange", Interruption::NextChange},
    {"restart.Commit", Interruption::Commit},
    {"restart.CommitWhileDown", Interruption::CommitWhileDown},
};

Class caseClass(const Case& c) {
    return activatedShared(vela::data::ClassBuilder(c.name).addAttribute("n", object_test::int32()).build(), c.name);
}

std::vector<int> scannedNumbers(const Case& c) {
    std::vector<int> numbers;
    vela::data::Sequence scan = vela::data::createScanSequence(0, c.name);
    while (scan.next()) numbers.push_back(Access::get<int>(Access::get<Object>(scan.current())["n"]));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Checks that the class of `c` holds the objects numbered `expected`,
// naming what it holds when it does not.
void requireNumbers(const Case& c, const std::vector<int>& expected, const char* what) {
    const std::vector<int> found = scannedNumbers(c);
    if (found == expected) return;
    std::string list;
    for (int n : found) list += " " + std::to_string(n);
    std::fprintf(stderr, "%s: the scan finds%s\n", c.name, list.c_str());
    require(false, what);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What is committed in the end: the three objects of the first group,
// unchanged, and the two of the group after the interruption.
const std::vector<int> Committed = {1, 2, 3, 200, 201};

void interruptedGroup(const Case& c) {
    const Class theClass = caseClass(c);
    std::vector<kaId> kept;
    {
        vela::data_store::ChangeGroup group;
        for (int n = 1; n <= 3; ++n) {
            Object made = vela::data::createPersistentObject(theClass);
            write(made["n"], n);
            kept.push_back(vela::data::oidFor(made));
        }
        group.commit();
    }

    std::string message = "nothing was reported";
    bool fromTheDataLayer = false;
    {
        vela::data_store::ChangeGroup group;
        Object made = vela::data::createPersistentObject(theClass);
        write(made["n"], 100);
        Object first = vela::data::objectFor(kept[0], false);
        write(first["n"], 999);
        vela::data::objectFor(kept[1], false).deleteObject();

        ServerPause pause;
        if (c.interruption != Interruption::CommitWhileDown) pause.resume();
        try {
            if (c.interruption == Interruption::NextChange) {
                Object another = vela::data::createPersistentObject(theClass);
                write(another["n"], 101);
                write(first["n"], 998);
            }
            group.commit();
        } catch (const vela::error::Exception& e) {
            message = e.what();
            fromTheDataLayer = e.error()->component() == &vela::data::DataComponent::instance();
        }
        if (c.interruption == Interruption::CommitWhileDown) pause.resume();
        // A group still open here is rolled back as it ends.
    }
    std::fprintf(stderr, "%s: reported \"%s\"\n", c.name, message.c_str());
    require(fromTheDataLayer, "the interrupted group reports an error of the data layer");
    const std::string text = lowered(message);
    require(text.find("connection") != std::string::npos, "the error says that the connection to the server was lost");
    const std::string password = serverPassword();
    require(!password.empty() && message.find(password) == std::string::npos, "and shows no password");

    // The same process goes on: its next group reaches the server again.
    try {
        vela::data_store::ChangeGroup group;
        for (int n = 200; n <= 201; ++n) {
            Object made = vela::data::createPersistentObject(theClass);
            write(made["n"], n);
        }
        group.commit();
    } catch (const vela::error::Exception& e) {
        std::fprintf(stderr, "the group after the interruption failed: %s\n", e.what());
        require(false, "the next group succeeds without restarting the process");
    }
    requireNumbers(c, Committed, "none of the interrupted group's changes is there");
    Object first = vela::data::objectFor(kept[0], false);
    require(static_cast<bool>(first) && Access::get<int>(first["n"]) == 1, "a changed object reads its committed value");
    require(static_cast<bool>(vela::data::objectFor(kept[1], false)), "a deleted object is back");
}

// A new process: the server holds what was committed and nothing else.
void onlyTheCommittedIsThere(const Case& c) {
    caseClass(c);
    requireNumbers(c, Committed, "the server holds only the committed groups");
}

TEST(ServerRestart, AGroupInterruptedByTheServerIsGoneAsAWholeAndTheNextGroupSucceeds) {
    REQUIRE_SERVER();
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_IN_FRESH_PROCESS(interruptedGroup(c));
        EXPECT_IN_FRESH_PROCESS(onlyTheCommittedIsThere(c));
    }
}

}  // namespace
