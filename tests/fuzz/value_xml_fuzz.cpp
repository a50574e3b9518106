// Stored records as the XML value store reads them; whatever it reads must survive a write and a
// second read unchanged.
#include <cstdint>
#include <string>

#include "engine/store/ValueXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ValueMap read =
        engine::valueMapFromXml(std::string(reinterpret_cast<const char*>(data), size));
    if (engine::valueMapFromXml(engine::valueMapToXml(read)) != read) __builtin_trap();
    return 0;
}
