#pragma once

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "host/driver/AppDriver.h"

namespace testing_support {

// Driver settings for a GoogleTest test: the repository's assets, and whatever the driver finds
// wrong at its end (requests left unanswered) fails the test.
inline DriverSettings settingsForTest(engine::Size windowSize = {540, 960}) {
    DriverSettings settings;
    settings.windowSize = windowSize;
    settings.assetRoot = testAssetFolder();
    settings.reportProblem = [](const std::string& problem) { ADD_FAILURE() << problem; };
    return settings;
}

}  // namespace testing_support
