/*
 * Turns a screen id into a new settings screen, passing the argument on unchanged to the matching
 * createZK.
 */
#include "core/app/ScreenFolders.h"
#include "core/screens/settings/BindPhone.h"
#include "core/screens/settings/BindPhoneN.h"
#include "core/screens/settings/ChangePwd.h"
#include "core/screens/settings/IDCard.h"
#include "core/screens/settings/ManagePwd.h"
#include "core/screens/settings/ZKMore.h"

namespace tolvar {

ZKLayer* makeSettingsScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_MORE:
            return ZKMore::createZK(arg);
        case ZKID_ID_CARD:
            return IDCard::createZK(arg);
        case ZKID_BIND_PHONE:
            return BindPhone::createZK(arg);
        case ZKID_BIND_PHONE_N:
            return BindPhoneN::createZK(arg);
        case ZKID_MANAGE_PWD:
            return ManagePwd::createZK(arg);
        case ZKID_CHANGE_PWD:
            return ChangePwd::createZK(arg);
        default:
            // An id without a case above gives null, so callers must check the result, and a new
            // settings screen stays unreachable through here until it has its own case.
            return nullptr;
    }
}

}  // namespace tolvar
