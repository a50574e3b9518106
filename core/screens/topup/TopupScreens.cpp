/*
 * Creates the top-up form or its result page for a screen id, passing the argument on; any other
 * id gives null.
 */
#include "core/app/ScreenFolders.h"
#include "core/screens/topup/Recharge.h"
#include "core/screens/topup/RechargeResult.h"

namespace tolvar {

ZKLayer* makeTopupScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_RECHARGE:
            return Recharge::createZK(arg);
        case ZKID_RECHARGE_RESULT:
            return RechargeResult::createZK(arg);
        default:
            return nullptr;
    }
}

}  // namespace tolvar
