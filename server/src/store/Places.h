#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvar::server {

struct Place {
    std::string code;
    std::string name;
};

struct Province {
    Place place;
    std::vector<Place> cities;
};

// The provinces of the places file, in file order, each with its cities. Comment lines (#) and blank
// lines are skipped; a city line before the first province, or under a province of other leading
// digits, is dropped.
std::vector<Province> parsePlaces(std::string_view text);

// The committed places file, compiled in.
std::string_view embeddedPlaces();

}  // namespace tolvar::server
