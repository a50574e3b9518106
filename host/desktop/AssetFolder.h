#pragma once

#include <string>

namespace host {

// The content folder (with img/ and font/): `given` when set; else an "assets" folder beside the
// binary or one of its parents, then in the current folder, then the fallback the build names.
// Empty, with `error` set, when none is found.
std::string findAssetFolder(const std::string& given, std::string& error);

}  // namespace host
