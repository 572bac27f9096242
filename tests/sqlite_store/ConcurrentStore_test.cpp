// Several processes and threads on one store file: two processes writing
// different objects at once both complete and lose nothing; threads that
// reach the same objects through identifiers and scans never revive one
// being released; a process killed at any point loses its uncommitted group
// and nothing else.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sqlite_store/StoreTestFile.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/platform/Error.h"

using namespace store_file_test;
using object_test::Access;
using object_test::write;
using store_test::require;
using vela::data::Class;
using vela::data::Object;

namespace {

// The class of the tests below, activated here or found when another
// process has activated it first.
Class sharedClass(const char* name) {
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    Class made = vela::data::ClassBuilder(name)
                     .addAttribute("writer", object_test::int32())
                     .addAttribute("seq", object_test::int32())
                     .build();
    provider->activateClass(made);
    const Class found = provider->lookupClass(name, false);
    require(static_cast<bool>(found), "the class is found");
    return found;
}

// Ends the process with 0 when `body` returns, else with 1.
template <class Body>
pid_t child(Body body) {
    const pid_t pid = ::fork();
    require(pid >= 0, "fork");
    if (pid == 0) {
        try {
            body();
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "child failed: %s\n", failure.what());
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    return pid;
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::multiset<std::pair<int, int>> scanned(const char* className) {
    std::multiset<std::pair<int, int>> found;
    vela::data::Sequence scan = vela::data::createScanSequence(0, className);
    while (scan.next()) {
        Object object = Access::get<Object>(scan.current());
        found.emplace(Access::get<int>(object["writer"]), Access::get<int>(object["seq"]));
    }
    return found;
}

// Two processes, started before this one has opened the file, each making
// its own objects, singly and in groups, and changing them once.
void twoWritersAtOnce() {
    constexpr int PerWriter = 150;
    std::vector<pid_t> writers;
    for (int writer = 1; writer <= 2; ++writer)
        writers.push_back(child([writer] {
            const Class shared = sharedClass("concurrent.W");
            for (int seq = 0; seq < PerWriter; seq += 10) {
                const bool grouped = (seq / 10) % 2 == 0;
                vela::data_store::ChangeGroup* group = grouped ? new vela::data_store::ChangeGroup() : nullptr;
                for (int k = seq; k < seq + 10; ++k) {
                    Object made = vela::data::createPersistentObject(shared);
                    write(made["writer"], writer);
                    write(made["seq"], -1);
                    write(made["seq"], k);
                }
                if (group != nullptr) group->commit();
                delete group;
            }
        }));
    for (pid_t pid : writers) require(exitCodeOf(pid) == 0, "both writers complete");
    std::multiset<std::pair<int, int>> expected;
    for (int writer = 1; writer <= 2; ++writer)
        for (int seq = 0; seq < PerWriter; ++seq) expected.emplace(writer, seq);
    require(scanned("concurrent.W") == expected, "every object of both, once, with its last values");
}

TEST(ConcurrentStore, TwoProcessesWritingDifferentObjectsAtOnceBothCompleteAndLoseNothing) {
    const TestStoreFile file("writers");
    EXPECT_IN_FRESH_PROCESS(twoWritersAtOnce());
}

// The threads of the transient-class test of the store, on objects in the
// file: one makes objects and drops each at once, one scans, one looks them
// up by kaId.
void threadsOnStoredObjects() {
    const Class shared = sharedClass("concurrent.T");
    constexpr int Count = 300;
    const unsigned long long firstId = vela::data::oidFor(vela::data::createPersistentObject(shared)).value() + 1;
    std::atomic<bool> making{true};
    std::atomic<long> seen{0};
    std::atomic<bool> wrong{false};
    std::thread maker([&] {
        for (int i = 0; i < Count; ++i) {
            Object made = vela::data::createPersistentObject(shared);
            write(made["seq"], i);
        }
        making = false;
    });
    std::thread scanner([&] {
        while (making) {
            vela::data::Sequence scan = vela::data::createScanSequence(0, "concurrent.T");
            while (scan.next()) {
                Object object = Access::get<Object>(scan.current());
                if (object) {
                    Access::get<int>(object["seq"]);
                    ++seen;
                }
            }
        }
    });
    std::thread finder([&] {
        while (making) {
            for (unsigned long long id = firstId; id < firstId + Count; ++id) {
                const Object found = vela::data::objectFor(kaId::fromValue(id), false);
                if (found) {
                    if (vela::data::oidFor(found).value() != id) wrong = true;
                    ++seen;
                }
            }
        }
    });
    maker.join();
    scanner.join();
    finder.join();
    require(!wrong, "an identifier finds its own object");
    // Every object was dropped by its maker but is kept in the file.
    std::multiset<int> kept;
    vela::data::Sequence scan = vela::data::createScanSequence(0, "concurrent.T");
    while (scan.next()) kept.insert(Access::get<int>(Access::get<Object>(scan.current())["seq"]));
    require(kept.size() == Count + 1 && kept.count(0) == 2 && *kept.rbegin() == Count - 1,
            "every object is in the file");
}

TEST(ConcurrentStore, ThreadsReachingStoredObjectsThroughIdentifiersAndScansStayWhole) {
    const TestStoreFile file("threads");
    EXPECT_IN_FRESH_PROCESS(threadsOnStoredObjects());
}

// A child makes groups of five objects, numbered by group, and writes each
// group's number to a log once its commit has returned; it is killed at a
// random moment. Every logged group must be in the file, whole; a group not
// logged may be there only whole, and only the one after the last logged.
void killedAtRandomPoints(const std::string& path, const std::string& scratch) {
    const std::string log = scratch + ".log";
    std::remove(log.c_str());
    std::mt19937 random(20261225);
    constexpr int Rounds = 12;
    // Group numbers start above 0, the value of an object made but not yet
    // written (a kill may fall between the two).
    int base = 100000;
    for (int round = 0; round < Rounds; ++round, base += 100000) {
        // On a server the moment is counted from the child's connections
        // (a login takes longer than opening a file).
        int connected[2];
        require(::pipe(connected) == 0, "pipe");
        const pid_t pid = child([base, &log, &connected] {
            const Class shared = sharedClass("concurrent.K");
            vela::data::objectFor(kaId(0, 0, 0, 1), false);
            const char signal = 'c';
            require(::write(connected[1], &signal, 1) == 1, "tell");
            for (int group = base;; ++group) {
                {
                    vela::data_store::ChangeGroup changes;
                    for (int k = 0; k < 5; ++k) {
                        Object made = vela::data::createPersistentObject(shared);
                        write(made["writer"], group);
                        write(made["seq"], k);
                    }
                    changes.commit();
                }
                std::ofstream(log, std::ios::app) << group << '\n' << std::flush;
                if (group == base) {
                    const char first = 'g';
                    require(::write(connected[1], &first, 1) == 1, "tell of the first group");
                }
                // A single write, durable on its own, between groups.
                Object single = vela::data::createPersistentObject(shared);
                write(single["writer"], -group - 1);
            }
        });
        char signal = 0;
        if (onServer() || round % 2 == 1) require(::read(connected[0], &signal, 1) == 1, "the child has connected");
        // Every other round counts its moment from the child's first logged
        // group, so that some group is committed however slow the machine
        // (a sanitizer build on a loaded machine may not commit within the
        // moment otherwise); the other rounds may kill it before any.
        if (round % 2 == 1) require(::read(connected[0], &signal, 1) == 1 && signal == 'g', "the child committed");
        ::close(connected[0]);
        ::close(connected[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    std::set<int> logged;
    {
        std::ifstream in(log);
        for (int group; in >> group;) logged.insert(group);
    }
    std::remove(log.c_str());
    // The file opens cleanly and reads whole.
    if (!onServer()) {
        sqlite3* db = nullptr;
        require(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "the file opens");
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        require(sqlite3_step(check) == SQLITE_ROW &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok",
                "the file is whole");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }

    // Through the store: groups whole, logged ones all there.
    std::map<int, int> sizes;
    vela::data::Sequence scan = vela::data::createScanSequence(0, "concurrent.K");
    while (scan.next()) {
        const int group = Access::get<int>(Access::get<Object>(scan.current())["writer"]);
        if (group > 0) ++sizes[group];
    }
    int unlogged = 0;
    for (const auto& entry : sizes) {
        require(entry.second == 5, "every group is there whole or not at all");
        if (logged.count(entry.first) == 0) ++unlogged;
    }
    for (int group : logged) require(sizes.count(group) == 1, "every committed group is there");
    require(unlogged <= Rounds, "at most the group of each kill that committed before its log");
    require(!logged.empty(), "the children committed something");
}

TEST(ConcurrentStore, AProcessKilledAtAnyPointLosesOnlyItsUncommittedGroup) {
    const TestStoreFile file("killed");
    EXPECT_IN_FRESH_PROCESS(killedAtRandomPoints(file.path(), file.scratch()));
}

}  // namespace

namespace {

// A process that holds the file's write lock (an open change group) longer
// than another waits: the other's write reports the busy file after the
// bounded wait, and succeeds once the lock is given back.
void busyFileIsReported(const std::string& path) {
    int ready[2];
    int release[2];
    require(::pipe(ready) == 0 && ::pipe(release) == 0, "pipes");
    const pid_t holder = child([&] {
        const Class shared = sharedClass("concurrent.B");
        vela::data_store::ChangeGroup group;
        Object made = vela::data::createPersistentObject(shared);
        write(made["seq"], 1);
        char signal = 'r';
        require(::write(ready[1], &signal, 1) == 1, "tell");
        require(::read(release[0], &signal, 1) == 1, "wait");
        group.commit();
    });
    char signal = 0;
    require(::read(ready[0], &signal, 1) == 1, "the holder has the lock");
    ::setenv("KADATA_STORE_TIMEOUT_MS", "300", 1);
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    try {
        vela::data::ClassBuilder builder("concurrent.Waiting");
        vela::data::Class waiting = builder.build();
        vela::schema_provider::SchemaProvider::defaultPersistentProvider()->activateClass(waiting);
    } catch (const vela::error::Exception& e) {
        message = e.what();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    require(message == "The data store file \"" + path +
                           "\" cannot be used: database is locked (another process kept it busy for longer than the "
                           "store waits): store.",
            message.c_str());
    require(waited >= std::chrono::milliseconds(250) && waited < std::chrono::seconds(5), "a bounded wait");
    require(::write(release[1], &signal, 1) == 1, "let go");
    require(exitCodeOf(holder) == 0, "the holder commits");
    const Class shared = sharedClass("concurrent.B");
    require(scanned("concurrent.B").size() == 1, "the holder's object is there");
}

TEST(ConcurrentStore, AFileKeptBusyByAnotherProcessIsReportedAfterABoundedWait) {
    SQLITE_FILE_ONLY("the write lock of the whole file, which a server does not take");
    const TestStoreFile file("busy");
    EXPECT_IN_FRESH_PROCESS(busyFileIsReported(file.path()));
}

// A class whose attribute the file cannot hold: its first object is refused
// before anything is written.
void unstorableAttributeIsRefused() {
    const Class nested = activatePersistent(
        vela::data::ClassBuilder("concurrent.Nested")
            .addAttribute("n", object_test::int32())
            .addAttribute("grid", object_test::list(object_test::list(object_test::int32())))
            .build());
    std::string message;
    try {
        vela::data::createPersistentObject(nested);
    } catch (const vela::error::Exception& e) {
        message = e.what();
    }
    require(message.find("the persistent store cannot keep values of List<List<Int32>> (attribute \"grid\")") !=
                std::string::npos,
            message.c_str());
    require(scanned("concurrent.Nested").empty(), "nothing was written");
    require(!vela::data::objectFor(kaId(0, 0, 0, 1), false), "no object got a kaId");
}

TEST(ConcurrentStore, AnAttributeTheFileCannotHoldIsRefusedBeforeAnythingIsWritten) {
    const TestStoreFile file("unstorable");
    EXPECT_IN_FRESH_PROCESS(unstorableAttributeIsRefused());
}

}  // namespace
