/*
 * Maps a screen id to one of the product screens and creates that screen, passing the argument
 * through unchanged for the screen to interpret.
 */
#include "core/app/ScreenFolders.h"
#include "core/screens/product/TPIDVerify.h"
#include "core/screens/product/TPSMSVerify.h"
#include "core/screens/product/TPSetup.h"
#include "core/screens/product/ZKCalc.h"
#include "core/screens/product/ZKHome.h"
#include "core/screens/product/ZKPurchase.h"
#include "core/screens/product/ZKPurchaseSuccess.h"

namespace tolvar {

ZKLayer* makeProductScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_HOME:
            return ZKHome::createZK(arg);
        case ZKID_CALC:
            return ZKCalc::createZK(arg);
        case ZKID_PURCHASE:
            return ZKPurchase::createZK(arg);
        case ZKID_PURCHASE_SUCCESS:
            return ZKPurchaseSuccess::createZK(arg);
        case ZKID_TP_SMS_VERIFY:
            return TPSMSVerify::createZK(arg);
        case ZKID_TP_ID_VERIFY:
            return TPIDVerify::createZK(arg);
        case ZKID_TP_SETUP:
            return TPSetup::createZK(arg);
        // An id without a case above gives null, so a new product screen needs its own case here
        // before it can be made through this function.
        default:
            return nullptr;
    }
}

}  // namespace tolvar
