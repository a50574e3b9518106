/*
 * Ends the registration and hands the earned bonuses to the home screen. The top-left button and
 * the "no share code" link leave at once with the registration bonus alone. claimTouched sends the
 * typed share code instead, and httpReceived then leaves with both amounts. They travel in an
 * int-keyed map, key 1 for registration and key 2 for sharing.
 */
#include "core/screens/account/SignSuccess.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr int kLeftAlignment = 0;

// Makes a text link, sets it up fully and only then adds it to the screen. On failure it returns
// null with nothing added, and initZKLayer gives up in turn. The anchor decides which point of the
// link sits at the position: {1, 0.5} pins the right edge, so a longer title grows to the left.
ZKTextBtn* addLink(engine::Node* screen, ZKBTN style, const std::string& title, int fontSize,
                   engine::Vec2 anchor, engine::Vec2 position, std::function<void()> pressed) {
    ZKTextBtn* link = ZKTextBtn::create(style, title, static_cast<float>(fontSize));
    if (link == nullptr) return nullptr;
    link->setAnchorPoint(anchor);
    link->setPosition(position);
    form::onPressed(link, std::move(pressed));
    screen->addChild(link);
    return link;
}

}  // namespace

bool SignSuccess::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // The rows are chained from the top down, each measured from the one before. The last, y6,
    // lies 125 + 150 + 80 + 150 + 140 + 240 + 80 = 965 design pixels below the top bar.
    const float y0 = SCREEN_H - TOP_H - 125 * SCALE;
    const float y1 = y0 - 150 * SCALE;
    const float y2 = y1 - 80 * SCALE;
    const float y3 = y2 - 150 * SCALE;
    const float y4 = y3 - 140 * SCALE;
    const float y5 = y4 - 240 * SCALE;
    const float y6 = y5 - 80 * SCALE;
    const engine::Vec2 centre{0.5f, 0.5f};

    engine::Sprite* emblem = engine::Sprite::create("img/sign_complete.png");
    if (emblem == nullptr) return false;
    emblem->setScale(SCALE);
    emblem->setPosition(CENTER_X, y0);
    addChild(emblem);
    if (form::addDarkLabel(this, "注册成功", FS_BIG_LARGE, centre, {CENTER_X, y1}) == nullptr) return false;
    // The amount is written out in this text, so it has to be changed together with
    // kRegistrationBonus.
    engine::Label* bonus = form::addDarkLabel(this, "已获得500元体验金", FS_SMALL, centre, {CENTER_X, y2});
    if (bonus == nullptr) return false;
    bonus->setColor(COLOR_RED);

    shareCodeField_ =
        form::addFormRow(this, {y3, "分享码", false, 50 * SCALE, EDIT_SHARE_CODE, 25 * SCALE}).field;
    if (shareCodeField_ == nullptr) return false;
    shareCodeField_->setTextHAlignment(kLeftAlignment);

    if (addLink(this, ZKBTN_BLUE, "什么是分享码？", FS_SMALL, {1.0f, 0.5f}, {SCREEN_W - 10 * SCALE, y4},
                [this] { whatIsShareCodeTouched(); }) == nullptr) {
        return false;
    }
    engine::Button* claim =
        form::addRedButton(this, "领取分享体验金", {CENTER_X, y5}, [this] { claimTouched(); });
    if (claim == nullptr) return false;
    // With the anchor at the bottom centre the button rises from y5, which leaves the full 80
    // design pixels between its lower edge and the centre of the link below.
    claim->setAnchorPoint({0.5f, 0.0f});
    return addLink(this, ZKBTN_SILVER, "我没有分享码>>", FS_MIDDLE, centre, {CENTER_X, y6},
                   [this] { noShareCodeTouched(); }) != nullptr;
}

void SignSuccess::topLeftTouched() {
    // The account exists by now, so leaving leads forward to the home screen and not back into the
    // registration steps.
    noShareCodeTouched();
}

void SignSuccess::noShareCodeTouched() {
    screen::navigator()->replaceLayer(ZKID_HOME, engine::IntValueMap{{1, engine::Value(kRegistrationBonus)}},
                                      false);
}

void SignSuccess::whatIsShareCodeTouched() {
    screen::navigator()->pushLayer(ZKID_WEB,
                                   engine::IntValueMap{{11, engine::Value("什么是分享码")},
                                                       {1, engine::Value(webPageUrl(PAGE_SHARE_CODE_INFO))}},
                                   false);
}

void SignSuccess::claimTouched() {
    // A non-empty result is the complaint to show; the user then stays here and can correct the
    // code or leave without one.
    if (const std::string m = shareCodeField_->checkValidation(); !m.empty()) {
        screen::toast(m);
        return;
    }
    // The phone number comes from ZKDATA, where the password step stored it; this screen's
    // argument is not used for it.
    sendFastHttp({{kBaseUrlKey, PATH_BIND_SHARE_USER_INVITE},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"inviteCode", shareCodeField_->getText()}});
}

void SignSuccess::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    if (answer::body(ev) == nullptr) return;
    screen::navigator()->replaceLayer(
        ZKID_HOME,
        engine::IntValueMap{{1, engine::Value(kRegistrationBonus)}, {2, engine::Value(kShareBonus)}}, false);
}

}  // namespace tolvar
