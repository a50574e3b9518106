/*
 * Builds the curl transport from two settings: the CA file is passed as it stands, and the pinned
 * keys are split from one comma-separated text.
 */
#include "core/net/ServiceTransport.h"

#include <sstream>
#include <string>

#include "core/net/ZKEndpoints.h"
#include "engine/net/CurlTransport.h"

namespace tolvar {

std::shared_ptr<engine::HttpTransport> makeServiceTransport(const AppSettings& settings) {
    engine::CurlSettings curl;
    curl.caFile = settings.get(SETTING_CA_FILE);
    std::istringstream pins(settings.get(SETTING_PINNED_KEYS));
    for (std::string pin; std::getline(pins, pin, ',');) {
        const auto first = pin.find_first_not_of(" \t");
        const auto last = pin.find_last_not_of(" \t");
        // Blanks around a key are cut and blank pieces skipped, so " k1, ,k2" gives k1 and k2.
        if (first != std::string::npos) curl.pinnedPublicKeys.push_back(pin.substr(first, last - first + 1));
    }
    return std::make_shared<engine::CurlTransport>(std::move(curl));
}

}  // namespace tolvar
