#include "engine/base/MissingAsset.h"

#include <mutex>
#include <set>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The set-up places the fonts; the pictures are committed, drawn by the generator.
const char* installCommand(AssetKind kind) {
    return kind == AssetKind::Font ? "tools/setup.d/fonts (or tools/setup)" : "tools/assets/generate.py";
}

}  // namespace

void reportMissingAsset(AssetKind kind, const std::string& path, const std::string& reason) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.insert(path).second) return;
    }
    logLine("missing content: %s cannot be read (%s); the app goes on without it. Install it with %s",
            path.c_str(), reason.c_str(), installCommand(kind));
}

}  // namespace engine
