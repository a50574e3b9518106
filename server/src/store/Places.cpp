/*
 * Parses tab-separated code and name lines into provinces with their cities, in one pass that
 * attaches each city to the latest province, so a province's line must precede its cities.
 */
#include "Places.h"

namespace tolvar::server {
namespace {

bool startsProvince(const std::string& code) {
    return code.size() == 6 && code.ends_with("0000");
}

}  // namespace

std::vector<Province> parsePlaces(std::string_view text) {
    std::vector<Province> provinces;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; emptying the text then ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
        Place place{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
        if (place.code.empty() || place.name.empty()) continue;
        if (startsProvince(place.code)) {
            provinces.push_back({std::move(place), {}});
        } else if (!provinces.empty() && provinces.back().place.code.compare(0, 2, place.code, 0, 2) == 0) {
            // The first two characters must match: 120100 goes under 120000, but is dropped under
            // 130000.
            provinces.back().cities.push_back(std::move(place));
        }
    }
    return provinces;
}

}  // namespace tolvar::server
