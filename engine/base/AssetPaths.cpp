/*
 * Keeps one process-wide assets folder and joins relative names to it, adding a slash only when
 * the folder lacks one. An empty folder leaves names unchanged.
 */
#include "engine/base/AssetPaths.h"

namespace engine {
namespace {
std::string& rootSlot() {
    static std::string root = "assets";
    return root;
}
}  // namespace

void setAssetRoot(const std::string& folder) {
    rootSlot() = folder;
}

const std::string& assetRoot() {
    return rootSlot();
}

std::string resolveAssetPath(const std::string& name) {
    if (name.empty() || name.front() == '/') return name;
    const std::string& root = rootSlot();
    if (root.empty()) return name;
    return root.back() == '/' ? root + name : root + "/" + name;
}

}  // namespace engine
