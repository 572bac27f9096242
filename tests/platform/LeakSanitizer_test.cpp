// The sanitizer build runs every test under LeakSanitizer: a block that is
// never freed must fail the run. A child process leaks one on purpose and
// must end with the leak report; in a build without AddressSanitizer there
// is no leak checker to show, and the test says so.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define VELA_TEST_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELA_TEST_HAS_ASAN 1
#endif
#endif

namespace {

#ifdef VELA_TEST_HAS_ASAN
// Lost on purpose: the pointer is overwritten before the process ends.
void* volatile lost = nullptr;

void leakAndExit() {
    lost = std::malloc(4096);
    lost = nullptr;
    std::exit(0);
}

bool failed(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }
#endif

TEST(LeakSanitizer, ALeakInTheSanitizerBuildFailsTheRun) {
#ifdef VELA_TEST_HAS_ASAN
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(leakAndExit(), failed, "LeakSanitizer: detected memory leaks");
#else
    GTEST_SKIP() << "no LeakSanitizer in a build without AddressSanitizer";
#endif
}

}  // namespace
