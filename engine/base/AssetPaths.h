#pragma once

#include <string>

namespace engine {

// Content files ("img/x.png", "font/y.ttf") are named relative to the assets folder.
void setAssetRoot(const std::string& folder);
const std::string& assetRoot();
// The full path of a content file; absolute paths are returned unchanged.
std::string resolveAssetPath(const std::string& name);

}  // namespace engine
