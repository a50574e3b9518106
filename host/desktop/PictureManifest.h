#pragma once

#include <string>
#include <vector>

namespace host {

// One line of assets/img/manifest.tsv: a picture, its size, and for nine-slice pictures the
// border widths that keep their size (left, top, right, bottom).
struct PictureEntry {
    std::string name;  // content file, "img/x.png"
    int width = 0;
    int height = 0;
    bool nineSlice = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct PictureManifest {
    std::vector<PictureEntry> pictures;
    std::vector<std::string> problems;  // lines that could not be read, with their numbers
};

// Tab-separated lines; '#' starts a comment line.
PictureManifest parsePictureManifest(const std::string& content);

}  // namespace host
