#pragma once

#include <string>

namespace engine {

enum class AssetKind { Font, Picture };

// Writes one log line per file that a content file cannot be read, with the reason and the command
// that puts it in place; the caller goes on without it (no text, an empty picture). Later reports
// of the same file are silent. Any thread.
void reportMissingAsset(AssetKind kind, const std::string& path, const std::string& reason);

}  // namespace engine
