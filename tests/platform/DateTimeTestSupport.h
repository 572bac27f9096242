// Helpers shared by the tests of the host date and time types and of the
// value classes built on them.
#pragma once

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "vela/platform/Error.h"

namespace date_time_test {

// Sets TZ for one test and puts the previous zone back afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* previous = std::getenv("TZ");
        hadZone_ = previous != nullptr;
        if (hadZone_) previous_ = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (hadZone_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    bool hadZone_ = false;
    std::string previous_;
};

// Runs `operation`, which must raise, and gives the error's number and text
// ({0, "no error"} when it does not raise).
inline std::pair<int, std::string> failureOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const vela::error::Exception& e) {
        return {e.error()->number(), e.what()};
    }
    return {0, "no error"};
}

}  // namespace date_time_test
