/*
 * Adds lines of help text about verification messages to a given node. addSoundSMSInfo sets three
 * texts and a link over two rows and returns the link; addServiceInfo adds two centred lines, the
 * second with the hotline. Both place their labels through addLine.
 */
#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKTextBtn.h"
#include "engine/scene/Label.h"

namespace tolvar {
namespace {

constexpr engine::Rgb kHintColor{153, 153, 153};

engine::Label* addLine(engine::Node* node, const std::string& text, engine::Rgb color, engine::Vec2 anchor,
                       engine::Vec2 position) {
    engine::Label* label = ZKUtils::createLabel(text, FS_SMALL);
    if (label == nullptr) return nullptr;
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    node->addChild(label);
    return label;
}

}  // namespace

ZKTextBtn* ZKUtils::addSoundSMSInfo(engine::Node* node, float y) {
    const engine::Vec2 middleLeft{0.0f, 0.5f};
    const float secondY = y - 65 * SCALE;
    if (addLine(node, "没有收到短信？", kHintColor, middleLeft, {50 * SCALE, y}) == nullptr) return nullptr;
    engine::Label* before = addLine(node, "使用\"", kHintColor, middleLeft, {50 * SCALE, secondY});
    if (before == nullptr) return nullptr;
    ZKTextBtn* link = ZKTextBtn::create(ZKBTN_RED, "语音验证码", static_cast<float>(FS_SMALL));
    if (link == nullptr) return nullptr;
    link->setAnchorPoint(middleLeft);
    // The link's title starts 30 * SCALE inside its box, half of the padding ZKTextBtn::init adds,
    // so moving the box back by that much makes the words join up. The text after the link uses
    // the same shift.
    link->setPosition(before->getBoundingBox().maxX() - 30 * SCALE, secondY);
    node->addChild(link);
    // The link is returned even if this last label cannot be made.
    addLine(node, "\" 进行电话语音验证。", kHintColor, middleLeft,
            {link->getBoundingBox().maxX() - 30 * SCALE, secondY});
    return link;
}

void ZKUtils::addServiceInfo(engine::Node* node) {
    const engine::Vec2 centre{0.5f, 0.5f};
    addLine(node, "如果您绑定的手机无法接收验证短信", COLOR_DARK, centre, {CENTER_X, 120 * SCALE});
    addLine(node, "请致电 " + serviceHotline(), COLOR_ORANGE, centre, {CENTER_X, 55 * SCALE});
}

}  // namespace tolvar
