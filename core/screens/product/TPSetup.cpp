/*
 * Collects a password twice through an edit box below the screen and mirrors it on a panel. Typed
 * text reaches the panel through editBoxTextChanged, and a full entry starts entryStep after a
 * short delay. firstEntry_ is the state: empty means the first entry is awaited, otherwise its
 * confirmation. Two equal entries are sent and answered in httpReceived; a mismatch or a refusal
 * goes through showProblem to restart.
 */
#include "core/screens/product/TPSetup.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/TPPanel.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/action/Call.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/base/Retained.h"

namespace tolvar {
namespace {

constexpr const char* kFirstPrompt = "请设置6立交易密码";
constexpr const char* kConfirmPrompt = "请再次输入以确认";
constexpr int kEntryStepTag = 0x545053;

}  // namespace

bool TPSetup::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    firstEntry_.clear();
    const float y3 = SCREEN_H - TOP_H - 250 * SCALE;
    prompt_ = ZKUtils::createLabel(kFirstPrompt, FS_MIDDLE);
    panel_ = TPPanel::createPanel();
    field_ = JQEditBox::create(EDIT_TRADE_PWD, {850 * SCALE, 120 * SCALE});
    if (prompt_ == nullptr || panel_ == nullptr || field_ == nullptr) return false;
    prompt_->setColor(COLOR_GRAY);
    prompt_->setAnchorPoint({0.5f, 0.5f});
    prompt_->setPosition(CENTER_X, y3);
    addChild(prompt_);
    panel_->setPosition((SCREEN_W - panel_->getContentSize().width) / 2, y3 - 250 * SCALE);
    addChild(panel_);

    // Below the visible area: only the host's dialog is seen.
    field_->setText("");
    field_->setTextHAlignment(JQEditBox::ALIGN_LEFT);
    field_->setAnchorPoint({0, 0});
    field_->setPosition(0, -200 * SCALE);
    field_->setAlwaysShowKeyboard(true);
    field_->setISTPFlag(true);
    field_->setDelegate(this);
    addChild(field_);

    // The field itself is out of the user's reach, so an empty button over the boxes reopens the
    // keyboard once it has been closed.
    engine::Button* tapArea = ZKUtils::createEmptyBtn(panel_->getContentSize());
    if (tapArea == nullptr) return false;
    tapArea->setAnchorPoint({0, 0});
    tapArea->setPosition(panel_->getPosition());
    form::onPressed(tapArea, [this] { field_->openKeyboard(); });
    addChild(tapArea);
    return true;
}

// The numeric keyboard is up as soon as the screen is; leaving the scene closes it with the field.
void TPSetup::onEnter() {
    ZKLayer::onEnter();
    field_->openKeyboard();
}

void TPSetup::editBoxTextChanged(JQEditBox*, const std::string& text) {
    // While a request listener is set, new text is ignored and the boxes keep what they show.
    if (getRequestListener() != nullptr) return;
    // Comes before the length test, so partial entries and deletions show as well.
    panel_->updatePanelWithStr(text);
    if (static_cast<int>(text.size()) < TPPanel::kDigits) return;
    // One step for a six-digit entry, also when the host reports the text again meanwhile.
    if (getActionByTag(kEntryStepTag) != nullptr) return;
    // Without the pause, entryStep would empty the boxes before the sixth digit could be seen.
    engine::Action* step = engine::Sequence::create(engine::Delay::create(kEntryDelay),
                                                    engine::Call::create([this] { entryStep(); }));
    step->setTag(kEntryStepTag);
    runAction(step);
}

void TPSetup::entryStep() {
    const std::string entry = panel_->getText();
    // Typing 123456 twice stores the first and sends the second; 123456 followed by 123457 sends
    // nothing and opens the notice.
    if (firstEntry_.empty()) {
        firstEntry_ = entry;
        // The field and the panel each hold the text, so both have to be emptied or the old digits
        // would remain in one of them.
        field_->setText("");
        field_->clearEditBox();
        panel_->updatePanelWithStr("");
        prompt_->setString(kConfirmPrompt);
    } else if (firstEntry_ == entry) {
        sendFastHttp({{kBaseUrlKey, PATH_RESET_TRADE_PASSWD},
                      {"mobileNo", ZKDATA::getMobileNo()},
                      {"tradePw", entry}});
    } else {
        showProblem("两次输入不一致,请重新输入");
    }
}

void TPSetup::showProblem(const std::string& message) {
    ZKMsgBox* box = screen::navigator()->showMsgBox(MSG_NOTICE, "提示", message, "确认", "取消", "");
    if (box == nullptr) return;
    // The callback runs later, so it holds a reference that keeps this screen alive until then. It
    // ignores the code, which makes both buttons of the box lead to restart.
    const engine::Retained<TPSetup> self(this);
    box->callback = [self](int, const std::string&, const std::string&) { self->restart(); };
}

void TPSetup::restart() {
    firstEntry_.clear();
    field_->setText("");
    field_->clearEditBox();
    panel_->updatePanelWithStr("");
    prompt_->setString(kFirstPrompt);
}

// With a body, a status other than the success one counts as a refusal and shows the message that
// came with it.
void TPSetup::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    if (answer::text(body, "statusCode") == "reset_passwd_success") {
        // The flag is set before saveUserInfo, so the save already includes it.
        ZKDATA::setHasTradePw("Y");
        ZKDATA::saveUserInfo();
        screen::navigator()->popLayer(engine::Value::null(), true);
        return;
    }
    showProblem(answer::text(body, "statusMessage"));
}

}  // namespace tolvar
