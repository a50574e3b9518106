/*
 * Picks the factory for the two information screens handled here by id, hands the argument on, and
 * yields nullptr for any other id.
 */
#include "core/app/ScreenFolders.h"
#include "core/screens/info/AboutUs.h"
#include "core/screens/info/ServiceCode.h"

namespace tolvar {

ZKLayer* makeInfoScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_ABOUT_US:
            return AboutUs::createZK(arg);
        case ZKID_SERVICE_CODE:
            return ServiceCode::createZK(arg);
        default:
            return nullptr;
    }
}

}  // namespace tolvar
