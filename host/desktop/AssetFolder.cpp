/*
 * Finds the assets folder: the caller's folder if one is named, else the first match above the
 * binary, in the current folder or at a fallback set at build time.
 */
#include "host/desktop/AssetFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

bool looksLikeAssets(const fs::path& folder) {
    // With an error code, a missing or unreadable folder counts as no match instead of throwing.
    std::error_code error;
    return fs::is_directory(folder / "img", error) && fs::is_directory(folder / "font", error);
}

std::vector<fs::path> candidates() {
    std::vector<fs::path> list;
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (fs::path dir = binary.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            list.push_back(dir / "assets");
            // A root is its own parent, so the walk would never end without this. /a/b/app yields
            // /a/b/assets, /a/assets and /assets.
            if (dir == dir.root_path()) break;
        }
    }
    list.push_back(fs::current_path(error) / "assets");
#ifdef TOLVAR_FALLBACK_ASSETS
    list.emplace_back(TOLVAR_FALLBACK_ASSETS);
#endif
    return list;
}

}  // namespace

std::string findAssetFolder(const std::string& given, std::string& error) {
    if (!given.empty()) {
        // A named folder that does not fit is an error; the search below is not tried instead.
        if (looksLikeAssets(given)) return fs::absolute(given).lexically_normal().string();
        error = "--assets " + given + ": no img/ and font/ folders there";
        return {};
    }
    for (const fs::path& folder : candidates()) {
        if (looksLikeAssets(folder)) return folder.lexically_normal().string();
    }
    error = "no assets folder found beside the binary or in the current folder; name one with --assets";
    return {};
}

}  // namespace host
