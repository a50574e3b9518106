/*
 * Maps the account screen ids to their classes and creates the matching screen, handing the
 * argument on untouched. An id from elsewhere yields null.
 */
#include "core/app/ScreenFolders.h"
#include "core/screens/account/Login.h"
#include "core/screens/account/ResetPwd.h"
#include "core/screens/account/RetrievePwd.h"
#include "core/screens/account/SignFirst.h"
#include "core/screens/account/SignPhone.h"
#include "core/screens/account/SignSecond.h"
#include "core/screens/account/SignSuccess.h"
#include "core/screens/account/SignThird.h"

namespace tolvar {

// The argument's shape depends on the screen: ResetPwd and SignFirst read a string, the mobile
// number. A new account screen needs its case here, or its id falls through to null.
ZKLayer* makeAccountScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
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
        default:
            // Null also stands for an id this folder does not own, so the caller has to test the
            // result.
            return nullptr;
    }
}

}  // namespace tolvar
