// A serialization cancelled from another thread while it runs stops at its
// next member and still closes what it opened. (The thread stress test runs
// the same without any handshake under ThreadSanitizer, where a flag that
// is not atomic shows as a race.)
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/serialization/SerializationTestSupport.h"

using namespace serialization_test;
using collection_test::holding;
using collection_test::listOfIntegers;

namespace {

// Waits, when asked for the `at`-th time, until another thread has
// cancelled it.
class PausingController : public SerializationController {
public:
    explicit PausingController(int at) : at_(at) {}
    bool isCancelled() const override {
        if (++asked_ == at_) {
            paused_.set_value();
            resumed_.get_future().wait();
        }
        return SerializationController::isCancelled();
    }
    std::future<void> paused() { return paused_.get_future(); }
    void resume() { resumed_.set_value(); }

private:
    int at_;
    mutable std::atomic<int> asked_{0};
    mutable std::promise<void> paused_;
    mutable std::promise<void> resumed_;
};

TEST(CancelFromAnotherThread, TheRunStopsAtItsNextMemberAndStaysBalanced) {
    std::vector<int> numbers;
    for (int i = 0; i < 1000; ++i) numbers.push_back(i);
    const Variable list = holding(listOfIntegers(numbers));
    for (bool withJson : {true, false}) {
        PausingController controller(50);
        std::future<void> paused = controller.paused();
        std::thread canceller([&] {
            paused.wait();
            controller.cancel();
            controller.resume();
        });
        const std::string text = withJson ? json(list, 0, 0, &controller) : nq(list, 0, 0, &controller);
        canceller.join();
        EXPECT_TRUE(controller.isCancelled());
        if (withJson) {
            // The members written before the cancel, in order, and the array
            // closed.
            const nlohmann::json read = parsed(text);
            ASSERT_TRUE(read.is_array()) << text;
            EXPECT_GT(read.size(), 0u);
            EXPECT_LT(read.size(), 100u);
            for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], static_cast<int>(i));
        } else {
            EXPECT_EQ(text.rfind("LIST{0,1,2", 0), 0u) << text;
            EXPECT_EQ(text.back(), '}') << text;
            EXPECT_LT(text.size(), 400u);
        }
        controller.reset();
        EXPECT_FALSE(controller.isCancelled());
    }
}

}  // namespace
