/*
 * Lays out a demonstration page from top to bottom, at fixed places on a design 1080 units wide
 * that is scaled to the requested width. A block creates its nodes, places them and adds them to
 * the scene, often with a caption from addText. The scene counts upwards from its bottom edge, so
 * heights are written as the page height minus a distance from the top. Sprites, labels and the
 * nine-slice panel are left out when they cannot be created, and the other blocks keep their
 * places.
 */
#include "host/desktop/SceneGallery.h"

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ShapeNode.h"
#include "engine/scene/Sprite.h"

namespace host {
namespace {

constexpr engine::Rgb kText{40, 40, 40};

// Differs from a plain node only in answering true to clipsChildren, which has its children cut to
// its area.
class ClippingArea : public engine::Node {
  public:
    static ClippingArea* create() { return engine::createInitialized<ClippingArea>(); }
    bool clipsChildren() const override { return true; }
};

// An empty font name picks the engine's fallback font; any other name is used as a system font.
// The default anchor is the middle of the left edge, so texts placed at the same x line up on the
// left whatever their length.
void addText(engine::Node& parent, const std::string& text, const std::string& font, float size,
             engine::Vec2 at, engine::Vec2 anchor = {0, 0.5f}) {
    engine::Label* label = font.empty() ? engine::Label::create(text, engine::Label::kFallbackFont, size)
                                        : engine::Label::createSystemFont(text, font, size);
    if (label == nullptr) return;
    label->setColor(kText);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent.addChild(label);
}

void addPicture(engine::Node& parent, const std::string& file, engine::Vec2 at, float scale = 1) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) return;
    sprite->setScale(scale);
    sprite->setPosition(at);
    parent.addChild(sprite);
}

}  // namespace

engine::Scene* buildSceneGallery(const engine::Size& size) {
    engine::Scene* scene = engine::Scene::create(size);
    const float w = size.width;
    const float h = size.height;
    // Design units to page units: a page 540 wide gives 0.5, so the 44-unit title is drawn at 22
    // and its margin of 40 becomes 20. The height has no scale of its own, so the page must be
    // over 1570 units high for the last caption to fit.
    const float s = w / 1080;
    scene->addChild(engine::ColorLayer::create({241, 241, 241, 255}, w, h));
    addText(*scene, "Drawing elements", "", 44 * s, {40 * s, h - 60 * s});

    engine::GradientLayer* gradient =
        engine::GradientLayer::create({234, 73, 64, 255}, {255, 190, 120, 255}, {w - 80 * s, 160 * s});
    gradient->setPosition(40 * s, h - 280 * s);
    scene->addChild(gradient);
    addText(*scene, "GradientLayer", "Arial", 32 * s, {60 * s, h - 200 * s});

    engine::ColorLayer* block = engine::ColorLayer::create({54, 136, 238, 255}, 300 * s, 120 * s);
    block->setPosition(40 * s, h - 440 * s);
    scene->addChild(block);
    // Same size and colour as the block beside it, so opacity is the only difference.
    engine::ColorLayer* faded = engine::ColorLayer::create({54, 136, 238, 255}, 300 * s, 120 * s);
    faded->setOpacity(110);
    faded->setPosition(380 * s, h - 440 * s);
    scene->addChild(faded);
    addText(*scene, "ColorLayer, opacity 255 / 110", "Arial", 28 * s, {40 * s, h - 470 * s});

    addPicture(*scene, "img/about_icon.png", {160 * s, h - 640 * s}, s);
    // Built by hand because addPicture has no way to pass a tint or an opacity.
    engine::Sprite* tinted = engine::Sprite::create("img/about_icon.png");
    if (tinted != nullptr) {
        tinted->setScale(s);
        tinted->setColor({255, 120, 120});
        tinted->setOpacity(160);
        tinted->setPosition(420 * s, h - 640 * s);
        scene->addChild(tinted);
    }
    addText(*scene, "Sprite, plain and tinted + faded", "Arial", 28 * s, {40 * s, h - 780 * s});

    if (engine::NineSliceSprite* panel = engine::NineSliceSprite::create("img/img_red.png", {8, 8, 14, 14})) {
        panel->setContentSize({600 * s, 110 * s});
        panel->setPosition(340 * s, h - 880 * s);
        scene->addChild(panel);
        // Shares the panel's point but with a centre anchor, and is added only when the panel
        // exists.
        addText(*scene, "NineSliceSprite 登录", "", 36 * s, {340 * s, h - 880 * s}, {0.5f, 0.5f});
    }

    addText(*scene, "系统字体 Arial with CJK 体验金 ¥1,000.00", "Arial", 36 * s, {40 * s, h - 1000 * s});
    addText(*scene, "Microsoft YaHei 中文标签 0123456789", "", 36 * s, {40 * s, h - 1060 * s});
    // Does not go through addText, which cannot pass a wrapping width or an alignment.
    engine::Label* wrapped = engine::Label::create(
        "居中换行的长文本：固定期限理财产品的年化收益率随投资金额变化。", engine::Label::kFallbackFont,
        30 * s, {w - 80 * s, 0}, engine::TextHAlignment::Center);
    if (wrapped != nullptr) {
        wrapped->setColor(kText);
        wrapped->setPosition(w / 2, h - 1160 * s);
        scene->addChild(wrapped);
    }

    engine::ShapeNode* lines = engine::ShapeNode::create();
    lines->drawSegment({60 * s, h - 1300 * s}, {500 * s, h - 1260 * s}, 3 * s, {234, 73, 64, 255});
    lines->drawSegment({60 * s, h - 1260 * s}, {500 * s, h - 1300 * s}, 6 * s, {54, 136, 238, 255});
    // The centres fall at 640, 760 and 880 units, to the right of the segments, which end at 500.
    for (int i = 0; i < 3; ++i)
        lines->drawDot({(640 + 120 * static_cast<float>(i)) * s, h - 1280 * s}, 30 * s, {120, 120, 120, 255});
    scene->addChild(lines);
    addText(*scene, "ShapeNode: segments and dots", "Arial", 28 * s, {40 * s, h - 1350 * s});

    ClippingArea* clip = ClippingArea::create();
    clip->setContentSize({w - 80 * s, 120 * s});
    clip->setPosition(40 * s, h - 1540 * s);
    // Sticks out of the 1000 by 120 unit area on purpose: it covers x from -100 to 980 and y from
    // -140 to 260, so it is cut on the left, above and below, while 20 units on the right stay
    // bare.
    engine::ColorLayer* inside = engine::ColorLayer::create({255, 200, 60, 255}, w, 400 * s);
    inside->setPosition(-100 * s, -140 * s);
    clip->addChild(inside);
    addText(*clip, "clipped to its area: this text runs past the right edge and is cut off there", "Arial",
            40 * s, {20 * s, 60 * s});
    scene->addChild(clip);
    addText(*scene, "Clipping node", "Arial", 28 * s, {40 * s, h - 1570 * s});
    return scene;
}

}  // namespace host
