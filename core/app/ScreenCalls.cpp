/*
 * Looks up ZKMain afresh on each call and hands it toasts, notices and the sign-out; without a
 * navigator toasts and boxes are dropped, while signOut still runs doLogout.
 */
#include "core/app/ScreenCalls.h"

#include "core/app/ZKLayer.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/ZKDATA.h"
#include "core/widgets/ZKMsgBox.h"

namespace tolvar::screen {

ZKMain* navigator() {
    return ZKManager::getInstance()->getZKMain();
}

void toast(const std::string& text) {
    if (ZKMain* main = navigator()) main->showToast(text);
}

void noticeBox(const std::string& text) {
    if (ZKMain* main = navigator()) main->showMsgBox(MSG_NOTICE, "提示", text, "关闭", "取消", "");
}

void saveFailedToast() {
    toast("保存失败，请检查存储空间后重试");
}

void signOut() {
    ZKDATA::doLogout();
    ZKMain* main = navigator();
    if (main == nullptr) return;
    const auto toLogin = [main] { main->showLayer(ZKID_LOGIN, engine::Value::null(), false); };
    ZKLayer* shown = main->getCurLayer();
    // showLayer is refused during a slide, so the change waits on the arriving screen until
    // slideEnded runs its tasks.
    if (shown != nullptr && main->isTransitioning()) {
        shown->showWhenUncovered(toLogin);
    } else {
        toLogin();
    }
}

}  // namespace tolvar::screen
