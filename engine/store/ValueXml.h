#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// A string-keyed value map as an XML property list: <plist><dict> with <key> followed by <string>,
// <integer>, <real>, <true/>, <false/>, <array> or a nested <dict>. Text is UTF-8 throughout.
// Null values are left out; int-keyed maps become dicts with decimal keys (read back string-keyed);
// floats are written as reals (read back as doubles).
std::string valueMapToXml(const ValueMap& map);

// Broken or foreign XML gives an empty map; elements of unknown kinds are skipped.
ValueMap valueMapFromXml(const std::string& xml);

}  // namespace engine
