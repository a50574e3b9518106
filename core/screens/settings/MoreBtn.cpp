/*
 * Assembles a settings row from a table entry chosen by its kind, then adds the parts that kind
 * needs: an arrow, a grey value, an adviser line or a switch. init leaves the pointers of unused
 * parts null, and the setters test those pointers instead of the kind. Changes of the switch go
 * out through switchChanged, while values set by code stay silent.
 */
#include "core/screens/settings/MoreBtn.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

struct Kind {
    const char* icon;
    const char* title;
    bool arrow;
};

// Indexed directly by MORETYPE, so the entries must keep the enum's order: MORE_GESTURE_SWITCH is
// 8 and takes the ninth entry, more_icon5 without an arrow. A new kind needs an entry here and a
// wider range check in init.
constexpr Kind kKinds[] = {
    {"img/more_icon1.png", "实名认证", false},     {"img/more_icon2.png", "绑定手机号", true},
    {"img/more_icon7.png", "分享码", true},        {"img/more_icon9.png", "服务码", true},
    {"img/more_icon3.png", "密码管理", true},      {"img/more_icon8.png", "关于我们", true},
    {"img/more_icon3.png", "登录密码", true},      {"img/more_icon4.png", "交易密码", true},
    {"img/more_icon5.png", "开启手势密码", false}, {"img/more_icon6.png", "修改手势密码", true},
};

constexpr engine::Vec2 kMiddleLeft{0, 0.5f};
constexpr engine::Vec2 kMiddleRight{1, 0.5f};

// Anchored at its right edge, so longer text grows to the left and keeps clear of the arrow.
engine::Label* greyLabel(int size, engine::Vec2 at) {
    engine::Label* label = ZKUtils::createLabel("", size);
    if (label == nullptr) return nullptr;
    label->setColor(COLOR_GRAY);
    label->setAnchorPoint(kMiddleRight);
    label->setPosition(at);
    return label;
}

}  // namespace

MoreBtn* MoreBtn::create(MORETYPE type) {
    return engine::createInitialized<MoreBtn>(type);
}

bool MoreBtn::init(MORETYPE type) {
    // The type indexes kKinds below, so a value outside 0 to 9 has to be refused before that read.
    if (type < MORE_REAL_NAME || type > MORE_GESTURE_CHANGE) return false;
    if (!ZKDButton::init("img/img_white.png", "img/img_gray.png")) return false;
    type_ = type;
    const Kind& kind = kKinds[type];
    const float width = SCREEN_W;
    const float height = INPUT_SZ.height;
    setNineSlice(true);
    setContentSize({width, height});
    setAnchorPoint({0.5f, 0});
    // Lets a fade of the whole row take icon, labels and arrow with it, as the gesture change row
    // needs.
    setOpacityReachesChildren(true);

    engine::Sprite* icon = engine::Sprite::create(kind.icon);
    title_ = ZKUtils::createLabel(kind.title, FS_MIDDLE);
    if (icon == nullptr || title_ == nullptr) return false;
    icon->setScale(SCALE);
    icon->setPosition(105 * SCALE, height / 2);
    addChild(icon);
    title_->setColor(COLOR_DARK);
    title_->setAnchorPoint(kMiddleLeft);
    // Measured from the icon's scaled and placed box, so the icon must be set up before the title.
    title_->setPosition(icon->getBoundingBox().maxX() + 35 * SCALE, height / 2);
    addChild(title_);

    if (kind.arrow) {
        engine::Sprite* arrow = engine::Sprite::create("img/icon_right.png");
        if (arrow == nullptr) return false;
        arrow->setScale(SCALE);
        arrow->setPosition(width - 65 * SCALE, height / 2);
        addChild(arrow);
    }
    // These two kinds return before the value label is made, which is why getValueLabel is null
    // for them.
    if (type == MORE_GESTURE_SWITCH) return addSwitch(height);
    if (type == MORE_ABOUT) return true;
    valueLabel_ = greyLabel(FS_MIDDLE, {width - 100 * SCALE, height / 2});
    if (valueLabel_ == nullptr) return false;
    addChild(valueLabel_);
    if (type == MORE_SERVICE) {
        adviserLabel_ = greyLabel(FS_SMALL, {width - 100 * SCALE, 0.3f * height});
        if (adviserLabel_ == nullptr) return false;
        adviserLabel_->setVisible(false);
        addChild(adviserLabel_);
    }
    return true;
}

bool MoreBtn::addSwitch(float height) {
    switch_ = engine::OnOffSwitch::create("img/switch_mask.png", "img/switch_on.png", "img/switch_off.png",
                                          "img/switch_thumb.png");
    if (switch_ == nullptr) return false;
    switch_->setAnchorPoint(kMiddleRight);
    switch_->setScale(SCALE);
    switch_->setPosition(SCREEN_W - 65 * SCALE, height / 2);
    // The callback is looked up at each change, so it may be assigned after the row is created.
    // The test matters because calling an empty std::function throws.
    switch_->addValueChangedListener([this](engine::OnOffSwitch*, bool on) {
        if (switchChanged) switchChanged(this, on);
    });
    addChild(switch_);
    return true;
}

void MoreBtn::setBtnTitle(const std::string& text) {
    title_->setString(text);
}

void MoreBtn::setBtnValue(const std::string& text) {
    value_ = text;
    if (switch_ != nullptr) switch_->setOn(text == "Y", false);
    if (valueLabel_ != nullptr) valueLabel_->setString(text);
}

void MoreBtn::invertCSValue() {
    if (switch_ != nullptr) switch_->flip(true);
}

// Switches the service row between one line and two. In a row 100 high, the name sits at 65 and
// the phone at 30; without a name the emptied value label returns to 50 and the adviser line is
// hidden.
void MoreBtn::setServiceVal(const std::string& name, const std::string& phone) {
    if (valueLabel_ == nullptr || adviserLabel_ == nullptr) return;
    const float height = getContentSize().height;
    if (name.empty()) {
        valueLabel_->setString("");
        valueLabel_->setPositionY(height / 2);
        adviserLabel_->setString("");
        adviserLabel_->setVisible(false);
        return;
    }
    valueLabel_->setString(name);
    valueLabel_->setPositionY(0.65f * height);
    adviserLabel_->setString(phone);
    adviserLabel_->setVisible(true);
}

}  // namespace tolvar
