#include "core/screens/settings/ZKMore.h"

#include <string>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKMsgBox.h"
#include "core/widgets/ZKTextBtn.h"

namespace tolvar {
namespace {

// Design pixels of the panel, from its bottom edge up.
constexpr float kPanelHeight = 1535;
constexpr float kLogoutBottom = 50;
// kP1, kP2 and kP3 are slots shared by the about, password and service rows, which placeRows deals
// out; the other positions stay fixed.
constexpr float kP1 = 250;
constexpr float kShareHelpMiddle = 490;
constexpr float kShareCodeBottom = 540;
constexpr float kP2 = 715;
constexpr float kP3 = 890;
constexpr float kPhoneBottom = 1140;
constexpr float kRealNameBottom = 1315;

}  // namespace

bool ZKMore::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    panel_ = MoreLayout::create();
    if (panel_ == nullptr) return false;
    panel_->setContentSize({SCREEN_W, kPanelHeight * SCALE});
    panel_->setAnchorPoint({0, 0});
    // The anchor is the lower left corner, so subtracting the panel's height puts its top edge
    // exactly at the top bar. A panel taller than the space below starts with its lower part out
    // of view.
    panel_->setPosition(0, SCREEN_H - TOP_H - kPanelHeight * SCALE);
    addChild(panel_);

    logoutButton_ = ZKUtils::createRedBtnRound("退出当前账户", {});
    if (logoutButton_ == nullptr) return false;
    logoutButton_->setAnchorPoint({0.5f, 0});
    logoutButton_->setPosition(CENTER_X, kLogoutBottom * SCALE);
    logoutButton_->setTag(kTagLogout);
    logoutButton_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    // Added to the panel, not to the screen, so that it moves along when the panel is dragged.
    panel_->addChild(logoutButton_, 0);

    shareHelp_ = ZKTextBtn::create(ZKBTN_BLUE, "什么是分享码？", static_cast<float>(FS_SMALL));
    if (shareHelp_ == nullptr) return false;
    shareHelp_->setAnchorPoint({1, 0.5f});
    shareHelp_->setPosition(SCREEN_W - 10 * SCALE, kShareHelpMiddle * SCALE);
    shareHelp_->setTag(kTagShareHelp);
    shareHelp_->onTouch(
        [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    panel_->addChild(shareHelp_, 0);

    // Rows first take the places used without an adviser; layerLoadStarted rearranges them if one
    // is known.
    p1_ = kP1 * SCALE;
    p2_ = kP2 * SCALE;
    p3_ = kP3 * SCALE;
    aboutRow_ = addRow(MORE_ABOUT, kTagAbout, p1_);
    shareCodeRow_ = addRow(MORE_SHARE_CODE, kTagShareCode, kShareCodeBottom * SCALE);
    passwordRow_ = addRow(MORE_PASSWORDS, kTagPasswords, p2_);
    serviceRow_ = addRow(MORE_SERVICE, kTagService, p3_);
    phoneRow_ = addRow(MORE_PHONE, kTagPhone, kPhoneBottom * SCALE);
    realNameRow_ = addRow(MORE_REAL_NAME, kTagRealName, kRealNameBottom * SCALE);
    // Later code uses the rows without checks, so one missing row fails the whole screen.
    if (!aboutRow_ || !shareCodeRow_ || !passwordRow_ || !serviceRow_ || !phoneRow_ || !realNameRow_)
        return false;
    passwordRow_->setBtnValue("修改");
    serviceRow_->setBtnValue("修改");
    return true;
}

MoreBtn* ZKMore::addRow(MORETYPE type, int tag, float bottom) {
    MoreBtn* row = MoreBtn::create(type);
    if (row == nullptr) return nullptr;
    row->setPosition(CENTER_X, bottom);
    row->setTag(tag);
    row->onTouch([this](engine::Widget* sender, engine::TouchPhase phase) { btnTouched(sender, phase); });
    panel_->addChild(row, 0);
    return row;
}

void ZKMore::layerLoadStarted(const engine::Value& arg) {
    ZKLayer::layerLoadStarted(arg);
    // The real name row stays highest in both arrangements, so the upper drag limit has the same
    // node at each load.
    panel_->setTopNode(realNameRow_);

    std::string realName = ZKDATA::getRealNm();
    if (!realName.empty()) {
        // The name is masked in place, so it works on the local copy and the record keeps the real
        // one.
        ZKUtils::encryptRealName(realName);
        realNameRow_->setBtnValue(realName);
        // A verified name leaves nothing to do on this row, so it is disabled; the other branch
        // must enable it again, as the same row is reused after a change of account.
        realNameRow_->setEnabled(false);
    } else {
        realNameRow_->setBtnValue("未认证");
        realNameRow_->setEnabled(true);
    }

    const std::string& mobileNo = ZKDATA::getMobileNo();
    phoneRow_->setBtnValue(mobileNo.empty() ? std::string("未绑定") : ZKUtils::maskMobileNo(mobileNo));

    // An adviser counts only with both name and number, since the row shows the one and dials the
    // other. Half a record is treated as none.
    const bool adviser = !ZKDATA::getServiceNm().empty() && !ZKDATA::getServiceNum().empty();
    if (adviser) {
        serviceRow_->setBtnTitle("我的理财顾问");
        serviceRow_->setServiceVal(ZKDATA::getServiceNm(), ZKDATA::getServiceNum());
    } else {
        serviceRow_->setBtnTitle("服务码");
        serviceRow_->setServiceVal("", "");
    }
    shareCodeRow_->setBtnValue(ZKDATA::getShareCode());
    placeRows(adviser);

    const bool loggedIn = ZKDATA::isLoginUser();
    logoutButton_->setVisible(loggedIn);
    // The lower drag limit follows the lowest element in view: the logout button when signed in,
    // otherwise whichever row placeRows put in the first slot. Using the hidden button would let
    // the panel scroll to an empty strip.
    panel_->setBottomNode(loggedIn ? static_cast<engine::Node*>(logoutButton_)
                                   : (adviser ? serviceRow_ : aboutRow_));
}

// With an adviser, the service row moves to the lowest slot, so the order from the bottom is
// service 250, about 715, password 890. Without one it is about 250, password 715, service 890.
// The share code row stays at 540 between the first two slots.
void ZKMore::placeRows(bool adviser) {
    if (adviser) {
        serviceRow_->setPositionY(p1_);
        aboutRow_->setPositionY(p2_);
        passwordRow_->setPositionY(p3_);
    } else {
        aboutRow_->setPositionY(p1_);
        passwordRow_->setPositionY(p2_);
        serviceRow_->setPositionY(p3_);
    }
}

void ZKMore::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    ZKMain* main = screen::navigator();
    const int tag = sender->getTag();
    // The about page and the share code help come before the sign-in test, so they open for
    // signed-out users too; the remaining tags need an account.
    if (tag == kTagAbout) {
        main->pushLayer(ZKID_ABOUT_US, engine::Value::null(), false);
        return;
    }
    if (tag == kTagShareHelp) {
        main->pushLayer(ZKID_WEB,
                        engine::IntValueMap{{11, engine::Value("什么是分享码")},
                                            {1, engine::Value(webPageUrl(PAGE_SHARE_CODE_INFO))}},
                        false);
        return;
    }
    if (!ZKDATA::isLoginUser()) {
        main->pushLayer(ZKID_SIGN_PHONE, engine::Value::null(), false);
        return;
    }
    switch (tag) {
        case kTagPhone:
            main->pushLayer(ZKID_BIND_PHONE, engine::Value::null(), false);
            break;
        case kTagPasswords:
            main->pushLayer(ZKID_MANAGE_PWD, engine::Value::null(), false);
            break;
        case kTagShareCode:
            // With no share code yet, the tap does nothing.
            if (!ZKDATA::getShareCode().empty()) ZKUtils::shareTolvar();
            break;
        case kTagService:
            // Three states lead to three actions. A known adviser is phoned; an invite code
            // without a complete adviser asks the service for the details; with neither, the user
            // goes to enter a service code. After a successful lookup the next tap therefore takes
            // the first branch.
            if (!ZKDATA::getServiceNm().empty() && !ZKDATA::getServiceNum().empty()) {
                ZKUtils::callEmpPhone(ZKDATA::getServiceNum());
            } else if (!ZKDATA::getInviteCode().empty()) {
                sendFastHttp({{kBaseUrlKey, PATH_GET_EMP_INFO},
                              {"mobileNo", ZKDATA::getMobileNo()},
                              {"userName", ZKDATA::getUserNm()}});
            } else {
                main->pushLayer(ZKID_SERVICE_CODE, engine::Value::null(), false);
            }
            break;
        case kTagLogout:
            logoutTouched();
            break;
        case kTagRealName:
            if (ZKDATA::getRealNm().empty()) main->pushLayer(ZKID_ID_CARD, engine::Value::null(), false);
            break;
        default:
            break;
    }
}

void ZKMore::logoutTouched() {
    ZKMsgBox* box =
        screen::navigator()->showMsgBox(MSG_CONFIRM, "提示", "是否退出当前账户", "确认", "取消", "");
    if (box == nullptr) return;
    box->callback = [](int code, const std::string&, const std::string&) {
        if (code == ZKMsgBox::kOkCode) screen::signOut();
    };
}

void ZKMore::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    // No status or path is tested: the adviser lookup is the one request this class sends, so a
    // body that can be read is taken as its answer.
    ZKDATA::setServiceNm(answer::text(body, "empNm"));
    ZKDATA::setServiceNum(answer::text(body, "empPhone"));
    // Run again because a newly known adviser changes the service row's title and text, the order
    // of the three shared slots and possibly the bottom node.
    layerLoadStarted(engine::Value::null());
}

}  // namespace tolvar
