// A request target as the service reads it: the query and the request timestamp.
#include <cstdint>
#include <string>

#include "RequestAuth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string target(reinterpret_cast<const char*>(data), size);
    if (const auto params = tolvar::server::parseQuery(target)) {
        const auto ts = params->find("ts");
        if (ts != params->end()) tolvar::server::parseRequestTimestamp(ts->second);
    }
    tolvar::server::parseRequestTimestamp(target);
    return 0;
}
