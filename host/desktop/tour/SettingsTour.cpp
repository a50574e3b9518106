/*
 * Leads the app to the settings pages of the screenshot tour, each in the state its picture needs.
 * The table at the end pairs page names with functions; each of these comes to the home screen
 * first, writes the user record through signIn, then taps the bottom bar or pushes a layer, and
 * checks for a text along the way. The record is static state of ZKDATA, so it has to be written
 * before a page reads it. A step that fails hands its Outcome straight back and the later steps
 * are skipped.
 */
#include <string>

#include "core/app/BotBar.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/data/GestureDigest.h"
#include "core/data/ZKDATA.h"
#include "engine/ui/Button.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"
#include "host/driver/SceneSearch.h"

namespace host::tour {
namespace {

using testing_support::AppDriver;
using testing_support::Outcome;

// Who the settings pages show: nobody, a user without identity or adviser, or one with both.
enum class User { None, Plain, Verified };

// Writes every field for every kind of user, with empty strings and false where a value doesn't
// apply, so that nothing set for an earlier page stays in the static record. User::Plain gets just
// the phone number, the user name and the share code.
void signIn(User user) {
    const bool in = user != User::None;
    const bool verified = user == User::Verified;
    tolvar::ZKDATA::setMobileNo(in ? "13800138000" : "");
    tolvar::ZKDATA::setUserNm(in ? "TV3k9d2x7q1m" : "");
    tolvar::ZKDATA::setShareCode(in ? "654321" : "");
    tolvar::ZKDATA::setRealNm(verified ? "王小明" : "");
    tolvar::ZKDATA::setIdCardNo(verified ? "110101199001011237" : "");
    tolvar::ZKDATA::setInviteCode(verified ? "8801" : "");
    tolvar::ZKDATA::setServiceNm(verified ? "李明" : "");
    tolvar::ZKDATA::setServiceNum(verified ? "13900008801" : "");
    tolvar::ZKDATA::setMimaOn(verified);
    // The digest goes with the flag above: both are set for Verified and both cleared otherwise,
    // so the flag is never left on here without a digest.
    tolvar::ZKDATA::setMimaStr(verified ? tolvar::makeGestureDigest("01258") : "");
}

// The settings tab opened from the bottom bar.
Outcome reachMore(AppDriver& driver, User user) {
    // Home comes before signIn because the splash loads the stored record, which would replace
    // what signIn wrote.
    if (auto home = reachHome(driver); !home) return home;
    signIn(user);
    tolvar::ZKMain* main = tolvar::ZKManager::getInstance()->getZKMain();
    // The tap goes to the middle of the button's world rectangle, so it follows the bar when its
    // layout changes.
    const engine::Rect tab = testing_support::worldRect(*main->getBotBar()->getTabButton(2));
    if (auto tapped = driver.tap({tab.midX(), tab.midY()}); !tapped) return tapped;
    driver.pump(kSettled);
    return driver.expectText("关于我们");
}

Outcome reachMoreSignedOut(AppDriver& driver) {
    return reachMore(driver, User::None);
}

Outcome reachMorePlain(AppDriver& driver) {
    if (auto more = reachMore(driver, User::Plain); !more) return more;
    return driver.expectText("未认证");
}

Outcome reachMoreVerified(AppDriver& driver) {
    if (auto more = reachMore(driver, User::Verified); !more) return more;
    return driver.expectText("我的理财顾问");
}

Outcome reachLogoutBox(AppDriver& driver) {
    if (auto more = reachMorePlain(driver); !more) return more;
    if (auto tapped = driver.tapText("退出当前账户"); !tapped) return tapped;
    driver.pumpFrames(2);
    return driver.expectText("是否退出当前账户");
}

// A settings screen pushed for `user` once the home screen is up.
Outcome reachScreen(AppDriver& driver, User user, tolvar::ZKID id, const std::string& shown) {
    if (auto home = reachHome(driver); !home) return home;
    signIn(user);
    tolvar::ZKManager::getInstance()->getZKMain()->pushLayer(id, engine::Value::null(), false);
    driver.pump(kSettled);
    return driver.expectText(shown);
}

Outcome reachManagePwd(AppDriver& driver) {
    return reachScreen(driver, User::Plain, tolvar::ZKID_MANAGE_PWD, "开启手势密码");
}

// Verified is the user with the gesture flag on, which is why this page offers to change the
// gesture, while reachManagePwd's Plain user is offered to turn it on.
Outcome reachManagePwdLocked(AppDriver& driver) {
    return reachScreen(driver, User::Verified, tolvar::ZKID_MANAGE_PWD, "修改手势密码");
}

// The login password asked for before the gesture is drawn again.
Outcome reachManagePwdBox(AppDriver& driver) {
    if (auto manage = reachManagePwdLocked(driver); !manage) return manage;
    if (auto tapped = driver.tapText("修改手势密码"); !tapped) return tapped;
    driver.pumpFrames(2);
    return driver.expectText("请输入登陆密码");
}

Outcome reachChangePwd(AppDriver& driver) {
    return reachScreen(driver, User::Plain, tolvar::ZKID_CHANGE_PWD, "再次输入您的新密码");
}

Outcome reachIdCard(AppDriver& driver) {
    return reachScreen(driver, User::Plain, tolvar::ZKID_ID_CARD, "立即验证");
}

// The number in the expected text is the one signIn stores, so the two literals must be changed
// together.
Outcome reachBindPhone(AppDriver& driver) {
    return reachScreen(driver, User::Plain, tolvar::ZKID_BIND_PHONE, "原手机号 13800138000");
}

Outcome reachBindPhoneN(AppDriver& driver) {
    return reachScreen(driver, User::Plain, tolvar::ZKID_BIND_PHONE_N, "新手机号");
}

}  // namespace

std::vector<TourScreen> settingsTourScreens() {
    return {
        {"more-signed-out", tolvar::ZKID_MORE, "ZKMore", reachMoreSignedOut},
        {"more", tolvar::ZKID_MORE, "ZKMore", reachMorePlain},
        {"more-adviser", tolvar::ZKID_MORE, "ZKMore", reachMoreVerified},
        {"more-logout", tolvar::ZKID_MORE, "ZKMore", reachLogoutBox},
        {"manage-pwd", tolvar::ZKID_MANAGE_PWD, "ManagePwd", reachManagePwd},
        {"manage-pwd-locked", tolvar::ZKID_MANAGE_PWD, "ManagePwd", reachManagePwdLocked},
        {"manage-pwd-password-box", tolvar::ZKID_MANAGE_PWD, "ManagePwd", reachManagePwdBox},
        {"change-pwd", tolvar::ZKID_CHANGE_PWD, "ChangePwd", reachChangePwd},
        {"id-card", tolvar::ZKID_ID_CARD, "IDCard", reachIdCard},
        {"bind-phone", tolvar::ZKID_BIND_PHONE, "BindPhone", reachBindPhone},
        {"bind-phone-new", tolvar::ZKID_BIND_PHONE_N, "BindPhoneN", reachBindPhoneN},
    };
}

}  // namespace host::tour
