// Helpers shared by the tests of the friendly layer: the text of what an
// operation raises, with its component, and class names no other test uses.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "vela/platform/Component.h"
#include "vela/platform/Error.h"

namespace friendly_test {

// "<component code> <number>: <message>" of what `operation` raises, or
// "no error".
inline std::string raised(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const vela::error::Exception& e) {
        const vela::component::Component* component = e.error()->component();
        return std::string(component ? component->code() : "?") + " " + std::to_string(e.error()->number()) +
               ": " + e.what();
    }
    return "no error";
}

// A class name that no other test uses: classes outlive their test in the
// process-wide transient provider.
inline std::string uniqueName(const std::string& stem) {
    static std::atomic<int> counter{0};
    return "friendlyTest." + stem + "_" + std::to_string(++counter);
}

}  // namespace friendly_test
