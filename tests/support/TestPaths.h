#pragma once

namespace testing_support {

// Files of the repository the tests read. Defined in one source of their own, so that no other test
// object carries the tree's path and a second clone's build (the mutation run's copy) reuses the
// compile cache.
const char* testAssetFolder();  // assets/
const char* wireTablePath();    // tests/support/wire_table.json

}  // namespace testing_support
