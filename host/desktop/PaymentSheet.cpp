/*
 * Shows one payment sheet at a time, collects a password and hands the chosen outcome to the
 * callback given to open(). Buttons and the back key go through choose(), which checks the
 * outcome, closes the sheet and then calls back; answer() does the same but first fills in a
 * missing password. The password box opens the text-entry dialog, whose text returns through
 * setPassword(). close() resets the callback, the password and the node pointers together.
 */
#include "host/desktop/PaymentSheet.h"

#include <algorithm>
#include <vector>

#include "engine/app/Runner.h"
#include "engine/scene/Scene.h"
#include "host/desktop/Overlay.h"
#include "host/desktop/TestCards.h"
#include "host/desktop/TextEntryDialog.h"

namespace host {
namespace {

// Above the app; the text-entry dialog stays above the sheet.
constexpr int kOverlayZOrder = 100000;
constexpr engine::Rgba kShade{0, 0, 0, 110};
constexpr engine::Rgba kPanelColour{247, 247, 247, 255};
constexpr engine::Rgba kFieldColour{255, 255, 255, 255};
constexpr engine::Rgba kPayColour{0, 122, 255, 255};
constexpr engine::Rgba kPlainColour{225, 225, 225, 255};
constexpr engine::Rgba kDeveloperColour{255, 236, 204, 255};
constexpr engine::Rgb kTextColour{50, 50, 50};
constexpr engine::Rgb kSubtleColour{136, 136, 136};
constexpr engine::Rgb kWarningColour{234, 73, 64};
constexpr engine::Rgb kWhite{255, 255, 255};
constexpr const char* kPasswordPrompt = "点击输入支付密码";
// Used by answer() when no password was entered; it has kPasswordLength digits, like one typed in
// full.
constexpr const char* kStandInPassword = "123456";
constexpr int kPasswordLength = 6;

// The last four digits only, as payment sheets show a card.
std::string maskedCard(const std::string& cardNo) {
    // A number ending in 5678 shows as "**** **** **** 5678". One shorter than four characters is
    // shown whole, as size() - 4 would wrap around.
    return "**** **** **** " + (cardNo.size() < 4 ? cardNo : cardNo.substr(cardNo.size() - 4));
}

// "fail" and "cancel" need no password, so the sheet can be left without one.
bool needsPassword(const std::string& outcome) {
    return outcome == "success" || outcome == "pending";
}

}  // namespace

// The touch, key and dialog handlers capture `this`; the single static instance keeps that pointer
// valid while the app runs.
PaymentSheet& PaymentSheet::shared() {
    static PaymentSheet sheet;
    return sheet;
}

void PaymentSheet::open(const Order& order, Chosen chosen) {
    // A sheet still open is dropped without its callback being called.
    close();
    order_ = order;
    chosen_ = std::move(chosen);
    // Set independently of build(): with no running scene nothing is shown, yet choose() and
    // answer() still deliver an outcome.
    open_ = true;
    build();
}

// Returns an empty string when the outcome was accepted, otherwise the reason. A refusal leaves
// the sheet open and the callback in place, so another choice can follow.
std::string PaymentSheet::choose(const std::string& outcome) {
    if (!open_) return "no payment sheet is open";
    if (outcome != "success" && outcome != "pending" && outcome != "fail" && outcome != "cancel")
        return "unknown outcome '" + outcome + "' (success, pending, fail, cancel)";
    if (needsPassword(outcome) && password_.empty()) {
        if (hint_ != nullptr) hint_->setString("请输入支付密码");
        return "the payment password is empty";
    }
    // Taken out first because close() clears chosen_. Calling it after the close lets the callback
    // open a new sheet without that one being closed behind it.
    const Chosen chosen = std::move(chosen_);
    close();
    if (chosen) chosen(outcome);
    return "";
}

std::string PaymentSheet::answer(const std::string& outcome) {
    // A password that was already entered is kept, and outcomes that need none leave the field
    // alone.
    if (open_ && needsPassword(outcome) && password_.empty()) setPassword(kStandInPassword);
    return choose(outcome);
}

// Ignored once the sheet is closed, so a late answer from the dialog can't leave a password behind
// for the next order.
void PaymentSheet::setPassword(const std::string& password) {
    if (!open_) return;
    password_ = password;
    if (passwordLabel_ == nullptr) return;
    std::string dots;
    // Draws one dot per byte, which is one per character for digits: "1234" shows four.
    for (std::size_t i = 0; i < password_.size(); ++i)
        dots += "●";
    passwordLabel_->setString(password_.empty() ? kPasswordPrompt : dots);
    passwordLabel_->setColor(password_.empty() ? kSubtleColour : kTextColour);
    // The hint asks for a password, so it goes away once the field changes.
    if (hint_ != nullptr) hint_->setString("");
}

void PaymentSheet::close() {
    open_ = false;
    chosen_ = nullptr;
    password_.clear();
    // The nodes leave the tree later, so the plain pointers below are cleared now and can't be
    // used after their nodes are gone. open() also comes through here with no sheet up; retire()
    // accepts an empty handle.
    overlay::retire(overlay_);
    panel_ = {};
    passwordBox_ = nullptr;
    passwordLabel_ = nullptr;
    hint_ = nullptr;
    buttons_.clear();
}

// Built from the bottom up: the developer's outcomes, pay and cancel, the hint, the password, the
// order's lines, the heading.
void PaymentSheet::build() {
    engine::Scene* scene = engine::Runner::shared().getRunningScene();
    if (scene == nullptr) return;
    const engine::Size window = engine::Runner::shared().getWindowSize();
    // All measures follow the window's width: at 540 px the font is 22.5, the gap 18 and a row
    // 58.5 high.
    const float font = window.width / 24;
    const float gap = font * 0.8f;
    const float rowHeight = font * 2.6f;
    overlay_ = engine::ColorLayer::create(kShade, window.width, window.height);
    // The height of 1 is provisional; the real one is known only when every row has been placed.
    panel_ = engine::ColorLayer::create(kPanelColour, window.width, 1);
    if (!overlay_ || !panel_) return;

    // y is the lower edge of the next row, measured up from the panel's bottom. Each block places
    // its nodes at y and then raises it.
    float y = gap;
    // Reads the current y but doesn't advance it, so two calls share a row. The outcome is stored
    // beside the button for touchEnded() to look up. False ends the build.
    const auto addButton = [&](const std::string& title, const std::string& outcome, engine::Rgba colour,
                               engine::Rgb textColour, float x, float width) {
        engine::ColorLayer* button = engine::ColorLayer::create(colour, width, rowHeight);
        engine::Label* label = overlay::label(title, font, textColour);
        if (button == nullptr || label == nullptr) return false;
        button->setPosition(x, y);
        label->setPosition(width / 2, rowHeight / 2);
        button->addChild(label);
        panel_->addChild(button);
        buttons_.emplace_back(button, outcome);
        return true;
    };
    // Two equal columns with a gap at both sides and between them: at 540 px each is 243 wide, the
    // second runs from 279 to 522, and 18 remain.
    const float half = (window.width - 3 * gap) / 2;
    if (!addButton("开发者：模拟处理中", "pending", kDeveloperColour, kTextColour, gap, half) ||
        !addButton("开发者：模拟失败", "fail", kDeveloperColour, kTextColour, 2 * gap + half, half))
        return;
    y += rowHeight + gap / 2;
    // The test cards in two columns under their caption, the last row first as the sheet grows upwards.
    const std::vector<std::string> cards = oneTestCardPerBank();
    const float cardFont = font * 0.7f;
    const float cardRow = cardFont * 1.5f;
    // Rounds up, so five cards take three rows. Cards 0 and 1 then stand two rows above y and card
    // 4 at y itself, which keeps the list in reading order from the top. No cards take no height.
    const std::size_t rows = (cards.size() + 1) / 2;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        engine::Label* line = overlay::label(cards[i], cardFont, kSubtleColour);
        if (line == nullptr) return;
        line->setAnchorPoint({0.0f, 0.0f});
        line->setPosition(i % 2 == 0 ? gap : 2 * gap + half,
                          y + static_cast<float>(rows - 1 - i / 2) * cardRow);
        panel_->addChild(line);
    }
    y += static_cast<float>(rows) * cardRow;
    engine::Label* caption = overlay::label("开发者测试卡：", cardFont, kSubtleColour);
    if (caption == nullptr) return;
    caption->setAnchorPoint({0.0f, 0.0f});
    caption->setPosition(gap, y);
    panel_->addChild(caption);
    y += cardRow + gap / 2;
    if (!addButton("取消", "cancel", kPlainColour, kTextColour, gap, half) ||
        !addButton("确认支付", "success", kPayColour, kWhite, 2 * gap + half, half))
        return;
    y += rowHeight + gap;

    // Starts empty but has its height reserved, so a message appearing later doesn't move the
    // other rows.
    hint_ = overlay::label("", font * 0.8f, kWarningColour);
    if (hint_ == nullptr) return;
    hint_->setAnchorPoint({0.0f, 0.0f});
    hint_->setPosition(gap, y);
    panel_->addChild(hint_);
    y += font * 1.4f;

    passwordBox_ = engine::ColorLayer::create(kFieldColour, window.width - 2 * gap, rowHeight);
    passwordLabel_ = overlay::label(kPasswordPrompt, font, kSubtleColour);
    engine::Label* passwordCaption = overlay::label("支付密码", font, kTextColour);
    if (passwordBox_ == nullptr || passwordLabel_ == nullptr || passwordCaption == nullptr) return;
    passwordBox_->setPosition(gap, y);
    passwordCaption->setAnchorPoint({0.0f, 0.5f});
    // The caption and label are children of the box, so their positions count from its corner, not
    // the panel's.
    passwordCaption->setPosition(gap, rowHeight / 2);
    passwordBox_->addChild(passwordCaption);
    passwordLabel_->setAnchorPoint({0.0f, 0.5f});
    passwordLabel_->setPosition(gap + font * 5, rowHeight / 2);
    passwordBox_->addChild(passwordLabel_);
    panel_->addChild(passwordBox_);
    y += rowHeight + gap;

    // Listed from the bottom up: the merchant ends as the top line, the card as the lowest.
    const std::pair<std::string, std::string> lines[] = {
        {"银行卡", maskedCard(order_.cardNo)},
        {"金额", order_.amount + "元"},
        {"商品", order_.goods},
        {"商户", order_.merchant},
    };
    for (const auto& [caption, value] : lines) {
        engine::Label* left = overlay::label(caption, font * 0.9f, kSubtleColour);
        engine::Label* right = overlay::label(value, font * 0.9f, kTextColour);
        if (left == nullptr || right == nullptr) return;
        left->setAnchorPoint({0.0f, 0.0f});
        left->setPosition(gap, y);
        // Anchored at its right end, so values of different lengths line up at the right margin.
        right->setAnchorPoint({1.0f, 0.0f});
        right->setPosition(window.width - gap, y);
        panel_->addChild(left);
        panel_->addChild(right);
        y += font * 1.6f;
    }
    y += gap / 2;

    engine::Label* heading = overlay::label("连连支付", font * 1.1f, kTextColour);
    if (heading == nullptr) return;
    heading->setAnchorPoint({0.5f, 0.0f});
    heading->setPosition(window.width / 2, y);
    panel_->addChild(heading);
    y += heading->getContentSize().height + gap;

    // y has now passed the heading and its gap, so it is the panel's full height.
    panel_->setContentSize({window.width, y});
    overlay_->addChild(panel_.get());

    // Every touch ends here; a touch beside the panel does nothing, so a payment is never left by
    // accident.
    overlay::takeEveryTouch(overlay_.get(), [this](engine::Vec2 at) { touchEnded(at); });
    // The back key cancels the payment, not the screen under it.
    overlay::takeTheBackKey(overlay_.get(), [this] { choose("cancel"); });
    // Comes last: each early return above leaves before this line, so a partly built sheet is
    // never shown.
    scene->addChild(overlay_.get(), kOverlayZOrder);
}

// Checks the password box, then the buttons, against the point where the finger lifted, wherever
// the touch began.
void PaymentSheet::touchEnded(engine::Vec2 at) {
    if (overlay::contains(passwordBox_, at)) {
        passwordTouched();
        return;
    }
    for (const auto& [button, outcome] : buttons_) {
        if (overlay::contains(button, at)) {
            // A refusal shows in the hint line.
            choose(outcome);
            return;
        }
    }
}

void PaymentSheet::passwordTouched() {
    const engine::Size window = engine::Runner::shared().getWindowSize();
    // The box's upper left corner, as node coordinates grow upwards.
    const engine::Vec2 corner = passwordBox_->convertToWorldSpace({0, passwordBox_->getContentSize().height});
    TextEntryDialog::Request request;
    request.placeHolder = kPasswordPrompt;
    // The dialog's rectangle is measured from the top of the window: with a height of 960, a box
    // whose upper edge is at 400 gets y = 560.
    request.rect = {corner.x, window.height - corner.y, passwordBox_->getContentSize().width,
                    passwordBox_->getContentSize().height};
    request.textColor = kTextColour;
    // The same size that build() gives the password label, so the typed text matches the sheet.
    request.textFontSize = window.width / 24;
    request.placeHolderColor = kSubtleColour;
    request.placeHolderFontSize = request.textFontSize;
    request.inputMode = TextEntryDialog::kModeNumeric;
    request.password = true;
    request.maxLength = kPasswordLength;
    TextEntryDialog& entry = TextEntryDialog::shared();
    // Set before open(), so the answers are in place when the dialog starts. The second one does
    // nothing and leaves the password as it was.
    entry.setAnswers({[this](const std::string& text) { setPassword(text); }, [] {}});
    entry.open(request);
}

}  // namespace host
