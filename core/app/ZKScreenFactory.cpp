#include "core/app/ScreenFolders.h"
#include "core/app/WebLayer.h"
#include "core/app/ZKID.h"
#include "core/app/ZKSplash.h"

namespace tolvar {

ZKLayer* __createZKLayer(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_SPLASH:
            return ZKSplash::createZK(arg);
        case ZKID_WEB:
            return WebLayer::createZK(arg);
        default:
            break;
    }
    for (const auto make : {makeAccountScreen, makeProductScreen, makeTopupScreen, makeWealthScreen,
                            makeSettingsScreen, makeGestureScreen, makeInfoScreen}) {
        if (ZKLayer* layer = make(id, arg)) return layer;
    }
    // Screens that have not been built yet, and values outside the table.
    return nullptr;
}

}  // namespace tolvar
