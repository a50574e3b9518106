#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `data` so that a reader sees either the old file whole or the new one whole:
// the bytes go to a temporary file in the same folder, are synced, and the temporary file is renamed
// over `path`. Returns false (and leaves the old file untouched) when any step fails.
bool writeFileAtomically(const std::string& path, std::string_view data);

// Removes the temporary files that writes of `path` by processes no longer running left behind (a
// crash between creating and renaming one). Temporaries of running processes stay: their writes may
// still be under way.
void removeStaleTemporaries(const std::string& path);

// Called after the temporary file is complete and synced, just before the rename. Returning false
// simulates a crash at that point: the write reports failure and the temporary file stays behind.
// Tests install it to check that an interrupted write keeps the previous file; empty removes it.
using AtomicWriteInterruption = std::function<bool(const std::string& tempPath)>;
void setAtomicWriteInterruption(AtomicWriteInterruption hook);

}  // namespace engine
