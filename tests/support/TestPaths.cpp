/*
 * Hands out two repository paths fixed when the tests are built.
 */
#include "TestPaths.h"

namespace testing_support {

const char* testAssetFolder() {
    return TOLVAR_TEST_ASSETS;
}

const char* wireTablePath() {
    return TOLVAR_WIRE_TABLE;
}

}  // namespace testing_support
