/*
 * Lays out a modal box from its measured texts and carries a button press through to the end. init
 * sizes the panel, stacks the texts and the icon in it, then adds the password field, the buttons
 * and a touch blocker. Each button, the cross included, leads to btnTouched, which runs callback
 * and then close; closedByUser runs onClosed once the box is gone. Set callback after create,
 * because init clears it.
 */
#include "core/widgets/ZKMsgBox.h"

#include <algorithm>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/JQEditBox.h"
#include "engine/app/Runner.h"
#include "engine/base/Retained.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace tolvar {
namespace {

// Design sizes, multiplied by SCALE.
constexpr float kPanelWidth = 850;
// Leaves 30 on either side of a centred text: 850 - 60 = 790.
constexpr float kTextWidth = kPanelWidth - 60;
constexpr float kButtonHeight = 140;
constexpr float kGap = 30;
constexpr float kMinPanelHeight = 300;
constexpr float kPanelPadding = 160;
constexpr float kCrossInset = 40;
constexpr float kCrossDrop = 20;
constexpr float kCrossTouchSide = 100;
// The password kind: the message sits above the field, the field above the buttons.
constexpr float kPwdMessageY = 170;
constexpr float kPwdTopPadding = 80;
constexpr float kPwdFieldInset = 60;
constexpr float kPwdFieldY = 50;
constexpr float kPwdFieldHeight = 80;
constexpr float kPwdFrameInset = 58;
constexpr float kPwdFrameY = 47;
constexpr engine::Rgba kShade{0, 0, 0, 20};

// A dark text anchored at its bottom centre, wrapped to the text width.
engine::Label* makeText(const std::string& text, int fontSize, engine::TextHAlignment alignment) {
    engine::Label* label = ZKUtils::createLabel(text, fontSize);
    if (label == nullptr) return nullptr;
    label->setColor(COLOR_DARK);
    label->setAnchorPoint({0.5f, 0.0f});
    label->setHorizontalAlignment(alignment);
    // Only a text that is too wide gets a line width. A shorter one keeps its own width and so
    // stays centred in the panel, even with left alignment.
    if (label->getContentSize().width > kTextWidth * SCALE) label->setMaxLineWidth(kTextWidth * SCALE);
    return label;
}

}  // namespace

ZKMsgBox* ZKMsgBox::create(ZKMSG kind, const std::string& title, const std::string& text,
                           const std::string& okText, const std::string& cancelText,
                           const std::string& icon) {
    return engine::createInitialized<ZKMsgBox>(kind, title, text, okText, cancelText, icon);
}

bool ZKMsgBox::init(ZKMSG kind, const std::string& title, const std::string& text, const std::string& okText,
                    const std::string& cancelText, const std::string& icon) {
    if (!ColorLayer::init(kShade, engine::Runner::shared().getWindowSize())) return false;
    kind_ = kind;
    callback = nullptr;
    const float s = SCALE;
    const float panelWidth = kPanelWidth * s;

    engine::Label* titleLabel = nullptr;
    if (!title.empty()) {
        titleLabel = makeText(title, FS_MIDDLE, engine::TextHAlignment::Left);
        if (titleLabel == nullptr) return false;
    }
    // Without a title the message takes the size the title would have had.
    messageLabel_ =
        makeText(text, title.empty() ? FS_MIDDLE : FS_SMALL,
                 kind == MSG_ICON ? engine::TextHAlignment::Left : engine::TextHAlignment::Center);
    if (messageLabel_ == nullptr) return false;
    engine::Sprite* iconSprite = nullptr;
    if (!icon.empty()) {
        iconSprite = engine::Sprite::create(icon);
        if (iconSprite == nullptr) return false;
        iconSprite->setAnchorPoint({0.5f, 0.0f});
        iconSprite->setScale(s);
    }

    // The message, the title and the icon are stacked upwards with a gap between them, and the stack
    // is centred in the panel.
    const float messageHeight = messageLabel_->getContentSize().height;
    float stackHeight = messageHeight;
    if (titleLabel != nullptr) stackHeight += kGap * s + titleLabel->getContentSize().height;
    // The sprite's content size does not include its scale, so the height is multiplied by s here;
    // the labels are not scaled and count as they are.
    if (iconSprite != nullptr) stackHeight += kGap * s + iconSprite->getContentSize().height * s;
    float panelHeight = kPanelPadding * s + stackHeight;
    if (kind == MSG_PASSWORD) {
        // 170 stays free under the message for the field and 80 above the stack: at scale 1 a lone
        // message 60 high gives a panel of 310.
        panelHeight = (kPwdTopPadding + kPwdMessageY) * s + stackHeight;
    } else if (kind != MSG_ICON) {
        // At scale 1 a lone message 60 high gives 160 + 60 = 220, which is raised to 300. MSG_ICON
        // keeps its computed height.
        panelHeight = std::max(kMinPanelHeight * s, panelHeight);
    }

    auto* panel = engine::NineSliceSprite::create("img/msg_top.png");
    if (panel == nullptr) return false;
    panel_ = panel;
    panel->setContentSize({panelWidth, panelHeight});
    // Raised by half a button's height, so that the panel and the buttons under it are centred on
    // the screen as one block.
    panel->setPosition(CENTER_X, CENTER_Y + kButtonHeight * s / 2);
    addChild(panel, 1);

    // y is the bottom edge of the next item, as all of them are anchored at their bottom centre.
    // Each step adds the item's height and one gap.
    float y = kind == MSG_PASSWORD ? kPwdMessageY * s : (panelHeight - stackHeight) / 2;
    messageLabel_->setPosition(panelWidth / 2, y);
    panel->addChild(messageLabel_);
    y += messageHeight + kGap * s;
    if (titleLabel != nullptr) {
        titleLabel->setPosition(panelWidth / 2, y);
        panel->addChild(titleLabel);
        y += titleLabel->getContentSize().height + kGap * s;
    }
    if (iconSprite != nullptr) {
        iconSprite->setPosition(panelWidth / 2, y);
        panel->addChild(iconSprite);
    }

    if (kind == MSG_PASSWORD && !addPasswordField(panel, panelWidth)) return false;

    // At scale 1 a panel 300 high spans -80 to 220 around CENTER_Y, and the buttons, centred at
    // -150, span -220 to -80, so the edges meet.
    const float buttonY = CENTER_Y - panelHeight / 2;
    auto addButton = [&](const std::string& normal, const std::string& pressed, float width, float anchorX,
                         const std::string& label, int tag) {
        engine::Button* button = engine::Button::create(normal, pressed);
        if (button == nullptr) return false;
        button->setNineSlice(true);
        button->setContentSize({width, kButtonHeight * s});
        button->setAnchorPoint({anchorX, 0.5f});
        // Each button is placed on the centre line and the anchor picks its side: 0 runs to the
        // right of it, 1 to the left, 0.5 across both.
        button->setPosition(CENTER_X, buttonY);
        button->setTitleFontName(kFontFile);
        button->setTitleFontSize(static_cast<float>(FS_MIDDLE));
        button->setTitleColor(COLOR_BLUE);
        button->setTitleText(label);
        button->setTag(tag);
        button->onTouch(
            [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
        // The buttons are children of the box and use screen coordinates, unlike the texts, which
        // are placed within the panel.
        addChild(button);
        return true;
    };
    if (kind == MSG_CONFIRM || kind == MSG_PASSWORD) {
        if (!addButton("img/msg_right.png", "img/msg_right_s.png", panelWidth / 2, 0.0f, okText, kOkCode) ||
            !addButton("img/msg_left.png", "img/msg_left_s.png", panelWidth / 2, 1.0f, cancelText,
                       kCancelCode))
            return false;
    } else if (!addButton("img/msg_bot.png", "img/msg_bot_s.png", panelWidth, 0.5f, okText, kOkCode)) {
        return false;
    }

    if (kind == MSG_ICON) {
        // The panel itself sits 70 above CENTER_Y at scale 1, so a drop of +20 puts this corner 50
        // below its top edge, and 40 in from its right edge.
        const engine::Vec2 corner{CENTER_X + panelWidth / 2 - kCrossInset * s,
                                  CENTER_Y + panelHeight / 2 + kCrossDrop * s};
        engine::Sprite* cross = engine::Sprite::create("img/icon_close.png");
        engine::Button* crossButton = engine::Button::create("img/img_empty.png");
        if (cross == nullptr || crossButton == nullptr) return false;
        cross->setScale(s);
        cross->setAnchorPoint({1.0f, 1.0f});
        cross->setPosition(corner);
        addChild(cross, 3);
        // The cross is only a picture. This empty button shares its top right corner and takes the
        // touches, reporting kCancelCode.
        crossButton->setNineSlice(true);
        crossButton->setContentSize({kCrossTouchSide * s, kCrossTouchSide * s});
        crossButton->setAnchorPoint({1.0f, 1.0f});
        crossButton->setPosition(corner);
        crossButton->setTag(kCancelCode);
        crossButton->onTouch(
            [this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
        addChild(crossButton, 3);
    }

    auto* blocker = engine::TouchListener::create();
    if (blocker == nullptr) return false;
    // The listener claims each touch that reaches it, and swallowing keeps that touch from
    // whatever lies behind the box.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    engine::EventDispatcher::shared().addListenerForNode(blocker, this);
    return true;
}

bool ZKMsgBox::addPasswordField(engine::Node* panel, float panelWidth) {
    const float s = SCALE;
    pwdField_ = JQEditBox::create(EDIT_LOGIN_PWD, {panelWidth - 2 * kPwdFieldInset * s, kPwdFieldHeight * s});
    auto* frame = engine::NineSliceSprite::create("img/img_rect_gray.png");
    if (pwdField_ == nullptr || frame == nullptr) return false;
    pwdField_->setPlaceHolder("登录密码");
    pwdField_->setTextHAlignment(JQEditBox::ALIGN_LEFT);
    pwdField_->setPosition(kPwdFieldInset * s, kPwdFieldY * s);
    // At scale 1 the field is 850 - 120 = 730 wide and the frame 850 - 116 = 734, so the frame is
    // 4 wider and 6 higher than the field. It is added first, so that the field is drawn over it.
    frame->setContentSize({panelWidth - 2 * kPwdFrameInset * s, pwdField_->getContentSize().height + 6 * s});
    frame->setAnchorPoint({0.0f, 0.0f});
    frame->setPosition(kPwdFrameInset * s, kPwdFrameY * s);
    panel->addChild(frame);
    panel->addChild(pwdField_);
    return true;
}

std::string ZKMsgBox::checkValidation() {
    return pwdField_ != nullptr ? pwdField_->checkValidation() : "";
}

std::string ZKMsgBox::getPwdInput() {
    return pwdField_ != nullptr ? pwdField_->getText() : "";
}

void ZKMsgBox::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended) return;
    // The callback may close or replace this box; it lives until the press is handled.
    engine::Retained<ZKMsgBox> keep(this);
    // The verdict is only passed on: the box closes next whatever it says, so the caller has to
    // act on it here.
    if (callback) callback(sender->getTag(), checkValidation(), getPwdInput());
    close();
}

void ZKMsgBox::close() {
    // The cast also gives null when the box has no parent, as after a callback that already took
    // it away.
    auto* main = dynamic_cast<ZKMain*>(getParent());
    if (main != nullptr && main->getMsgBox() == this) {
        main->removeMsgBox();
    } else {
        // A box the navigator no longer holds (a newer one was shown over it, maybe by the callback).
        removeFromParent();
    }
    // For a box the navigator held, removeMsgBox has already made this call, and the second one
    // finds onClosed empty.
    closedByUser();
}

void ZKMsgBox::closedByUser() {
    // The member is emptied before the function runs, so a call that leads back here cannot run it
    // twice. The explicit null is needed because a moved-from std::function may still hold
    // something.
    const std::function<void()> closed = std::move(onClosed);
    onClosed = nullptr;
    if (closed) closed();
}

}  // namespace tolvar
