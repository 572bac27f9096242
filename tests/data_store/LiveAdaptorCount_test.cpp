// The count of live adaptors across threads: each thread counts in a cell of
// its own, so an adaptor made on one thread and destroyed on another, and the
// adaptors of a thread that has ended, must still add up to the same total a
// single shared count gave, and adaptors held by a thread still running must
// be in it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/LiveAdaptors.h"
#include "vela/data_store/StringFactory.h"

using vela::data::Utf8String;
using vela::data_adaptor::test_seam::liveAdaptors;

namespace {

std::vector<Utf8String> makeStrings(int count) {
    std::vector<Utf8String> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(vela::data::createUtf8String());
        made.back().set("text");
    }
    return made;
}

// Where the strings are made and where they are dropped.
enum class Place { Here, Worker };

struct Case {
    const char* name;
    Place madeOn;
    Place droppedOn;
};

class LiveAdaptorCount : public ::testing::TestWithParam<Case> {};

TEST_P(LiveAdaptorCount, MadeAndDroppedOnEitherThreadComesBack) {
    const Case c = GetParam();
    const long long before = liveAdaptors();
    std::vector<Utf8String> strings;
    if (c.madeOn == Place::Here) {
        strings = makeStrings(25);
    } else {
        std::thread worker([&] { strings = makeStrings(25); });
        worker.join();
    }
    // The worker has ended: what it made is still counted.
    EXPECT_EQ(liveAdaptors(), before + 25) << c.name;
    if (c.droppedOn == Place::Here) {
        strings.clear();
    } else {
        std::thread worker([&] { strings.clear(); });
        worker.join();
    }
    EXPECT_EQ(liveAdaptors(), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Threads, LiveAdaptorCount,
                         ::testing::Values(Case{"MadeHereDroppedHere", Place::Here, Place::Here},
                                           Case{"MadeHereDroppedOnWorker", Place::Here, Place::Worker},
                                           Case{"MadeOnWorkerDroppedHere", Place::Worker, Place::Here},
                                           Case{"MadeOnWorkerDroppedOnWorker", Place::Worker, Place::Worker}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A thread that is still running and holds adaptors has them in the count,
// and the count comes back once it drops them and ends.
TEST(LiveAdaptorCountThreads, RunningThreadsAreCounted) {
    const long long before = liveAdaptors();
    std::mutex lock;
    std::condition_variable wake;
    int ready = 0;
    bool release = false;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            std::vector<Utf8String> held = makeStrings(10);
            std::unique_lock<std::mutex> guard(lock);
            ++ready;
            wake.notify_all();
            wake.wait(guard, [&] { return release; });
            held.clear();
        });
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        wake.wait(guard, [&] { return ready == 4; });
        EXPECT_EQ(liveAdaptors(), before + 40);
        release = true;
        wake.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(liveAdaptors(), before);
}

// Many threads making and dropping at once lose no count.
TEST(LiveAdaptorCountThreads, ConcurrentChurnAddsUp) {
    const long long before = liveAdaptors();
    std::vector<Utf8String> kept;
    std::mutex keptLock;
    std::vector<std::thread> workers;
    for (int t = 0; t < 6; ++t) {
        workers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                std::vector<Utf8String> made = makeStrings(4);
                std::lock_guard<std::mutex> guard(keptLock);
                // One of every four outlives its thread.
                kept.push_back(made.front());
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(liveAdaptors(), before + 6 * 50);
    kept.clear();
    EXPECT_EQ(liveAdaptors(), before);
}

}  // namespace
