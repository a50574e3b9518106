#include "core/app/WebLayer.h"
#include "core/app/ZKID.h"
#include "core/app/ZKSplash.h"
#include "core/screens/account/Login.h"
#include "core/screens/account/ResetPwd.h"
#include "core/screens/account/RetrievePwd.h"
#include "core/screens/account/SignFirst.h"
#include "core/screens/account/SignPhone.h"
#include "core/screens/account/SignSecond.h"
#include "core/screens/account/SignSuccess.h"
#include "core/screens/account/SignThird.h"
#include "core/screens/product/ZKHome.h"

namespace tolvar {

ZKLayer* __createZKLayer(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_SPLASH:
            return ZKSplash::createZK(arg);
        case ZKID_WEB:
            return WebLayer::createZK(arg);
        case ZKID_SIGN_PHONE:
            return SignPhone::createZK(arg);
        case ZKID_SIGN_FIRST:
            return SignFirst::createZK(arg);
        case ZKID_SIGN_SECOND:
            return SignSecond::createZK(arg);
        case ZKID_SIGN_THIRD:
            return SignThird::createZK(arg);
        case ZKID_SIGN_SUCCESS:
            return SignSuccess::createZK(arg);
        case ZKID_LOGIN:
            return Login::createZK(arg);
        case ZKID_RETRIEVE_PWD:
            return RetrievePwd::createZK(arg);
        case ZKID_RESET_PWD:
            return ResetPwd::createZK(arg);
        case ZKID_HOME:
            return ZKHome::createZK(arg);
        default:
            // Screens that have not been built yet, and values outside the table.
            return nullptr;
    }
}

}  // namespace tolvar
