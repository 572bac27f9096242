/*
 * Checks how a fixed library name becomes a shared object name, and how loading answers with a
 * flag and a reason text.
 */
#include <gtest/gtest.h>

#include <string>

#include "vela/platform/DynamicLibrary.h"

using vela::platform::loadLibrary;
using vela::platform::sharedObjectName;

namespace {

TEST(DynamicLibrary, MapsFixedNamesToSharedObjectNames) {
    EXPECT_EQ(sharedObjectName("kaSchemaModelProvider125.dll"), "libkaSchemaModelProvider125.so");
    // A name that already begins with lib gets no second prefix, but .so is still appended.
    EXPECT_EQ(sharedObjectName("libm.so.6"), "libm.so.6.so");
    EXPECT_EQ(sharedObjectName("kaEdgeProvider125"), "libkaEdgeProvider125.so");
}

TEST(DynamicLibrary, LoadsASystemLibraryByItsNameAsItStands) {
    std::string reason;
    EXPECT_TRUE(loadLibrary("libm.so.6", &reason)) << reason;
}

TEST(DynamicLibrary, ReportsWhyAMissingLibraryFailed) {
    std::string reason;
    EXPECT_FALSE(loadLibrary("kaNoSuchPlugin125.dll", &reason));
    // The reason has to contain the mapped name, which shows that the mapped file was looked for.
    EXPECT_NE(reason.find("libkaNoSuchPlugin125.so"), std::string::npos) << reason;
}

TEST(DynamicLibrary, RefusesNamesWithAPath) {
    std::string reason;
    EXPECT_FALSE(loadLibrary("/tmp/evil.so", &reason));
    EXPECT_FALSE(loadLibrary("../lib/libm.so.6", &reason));
    EXPECT_FALSE(loadLibrary(nullptr, &reason));
    EXPECT_FALSE(loadLibrary("", &reason));
}

}  // namespace
