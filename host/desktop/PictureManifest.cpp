/*
 * Reads the manifest line by line into picture entries. A bad line is recorded in problems and
 * skipped, so the good lines around it still count. Three fields make a plain picture, seven a
 * nine-slice one.
 */
#include "host/desktop/PictureManifest.h"

#include <charconv>
#include <sstream>

namespace host {
namespace {

// Empty fields are kept, so two tabs in a row give an empty middle field, and there is at least
// one field for fields[0]. After the last tab the count is oversized and substr cuts it at the
// line's end.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool toInt(const std::string& text, int& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

}  // namespace

PictureManifest parsePictureManifest(const std::string& content) {
    PictureManifest manifest;
    std::istringstream in(content);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++number;
        // getline leaves the '\r' of a Windows line ending, which toInt() would refuse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> fields = splitTabs(line);
        PictureEntry entry;
        entry.name = fields[0];
        bool ok = (fields.size() == 3 || fields.size() == 7) && !entry.name.empty() &&
                  toInt(fields[1], entry.width) && toInt(fields[2], entry.height);
        if (ok && fields.size() == 7) {
            entry.nineSlice = true;
            // The borders must leave a centre: at width 20, 9 + 10 passes and 10 + 10 fails.
            ok = toInt(fields[3], entry.left) && toInt(fields[4], entry.top) &&
                 toInt(fields[5], entry.right) && toInt(fields[6], entry.bottom) &&
                 entry.left + entry.right < entry.width && entry.top + entry.bottom < entry.height;
        }
        if (!ok) {
            manifest.problems.push_back("line " + std::to_string(number) + ": " + line);
            continue;
        }
        manifest.pictures.push_back(entry);
    }
    return manifest;
}

}  // namespace host
