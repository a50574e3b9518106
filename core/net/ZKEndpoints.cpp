/*
 * Reads service settings through the ZKManager instance on every call; nothing is cached here.
 */
#include "core/net/ZKEndpoints.h"

#include "core/app/ZKManager.h"

namespace tolvar {
namespace {

std::string setting(const char* name) {
    return ZKManager::getInstance()->getSettings().get(name);
}

}  // namespace

std::string apiBase() {
    return setting(SETTING_API_BASE);
}

std::string webBase() {
    return setting(SETTING_WEB_BASE);
}

std::string serviceHotline() {
    return setting(SETTING_HOTLINE);
}

std::string webPageUrl(std::string_view page) {
    std::string url = webBase();
    // The slash is added unconditionally, so neither the base nor the page should bring its own.
    url += '/';
    url += page;
    return url;
}

}  // namespace tolvar
