#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// A string-keyed value map as an XML property list: <plist><dict> with <key> followed by <string>,
// <integer>, <real>, <true/>, <false/>, <array> or a nested <dict>. Text is UTF-8 throughout.
// Null values are left out; int-keyed maps become dicts with decimal keys (read back string-keyed);
// floats are written as reals (read back as doubles).
std::string valueMapToXml(const ValueMap& map);

// Deeper element nesting than this reads as broken: no real record comes near it.
inline constexpr int kMaxValueXmlDepth = 64;

// Broken or foreign XML, and XML nested deeper than kMaxValueXmlDepth, give an empty map; elements
// of unknown kinds are skipped.
ValueMap valueMapFromXml(const std::string& xml);

}  // namespace engine
