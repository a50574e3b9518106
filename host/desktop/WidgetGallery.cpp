/*
 * Builds one scene from the top down, with y growing upwards and each offset taken from the top
 * edge. The helpers create a widget, set it up and attach it to the parent they are given. Those
 * for buttons and switches return null when creation fails, and the page then leaves out the
 * caption too, so one missing widget does not stop the rest.
 */
#include "host/desktop/WidgetGallery.h"

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/OnOffSwitch.h"
#include "engine/ui/ScrollView.h"

namespace host {
namespace {

constexpr engine::Rgb kText{40, 40, 40};

// The default anchor puts the text's left edge at `at` and centres it on that height, so a caption
// lines up with a widget centred on the same y.
void addText(engine::Node& parent, const std::string& text, float size, engine::Vec2 at,
             engine::Vec2 anchor = {0, 0.5f}, engine::Rgb color = kText) {
    engine::Label* label = engine::Label::create(text, engine::Label::kFallbackFont, size);
    if (label == nullptr) return;
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent.addChild(label);
}

engine::Button* addRedButton(engine::Node& parent, const std::string& title, engine::Rect rect, float s) {
    engine::Button* button =
        engine::Button::create("img/img_red.png", "img/img_red_s.png", "img/img_red_d.png");
    if (button == nullptr) return nullptr;
    button->setNineSlice(true);
    // Unlike the title size, the insets are not multiplied by s.
    button->setSliceInsets({8, 8, 14, 14});
    button->setContentSize(rect.size);
    // With the anchor at the corner, rect.origin is the button's lower left, as the callers
    // compute it.
    button->setAnchorPoint({0, 0});
    button->setPosition(rect.origin);
    button->setTitleFontName(engine::Label::kFallbackFont);
    button->setTitleText(title);
    button->setTitleFontSize(36 * s);
    button->setTitleColor({255, 255, 255});
    parent.addChild(button);
    return button;
}

engine::OnOffSwitch* addSwitch(engine::Node& parent, engine::Vec2 at, bool on, float s) {
    engine::OnOffSwitch* control = engine::OnOffSwitch::create("img/switch_mask.png", "img/switch_on.png",
                                                               "img/switch_off.png", "img/switch_thumb.png");
    if (control == nullptr) return nullptr;
    control->setOn(on);
    // The switch is sized by scale, so its four pictures shrink together.
    control->setScale(s);
    control->setPosition(at);
    parent.addChild(control);
    return control;
}

void addScrollView(engine::Node& parent, engine::Rect rect, float s) {
    engine::ScrollView* scroll = engine::ScrollView::create();
    scroll->setContentSize(rect.size);
    scroll->setPosition(rect.origin);
    scroll->setClippingEnabled(true);
    const float rowHeight = 90 * s;
    constexpr int kRows = 8;
    // Eight rows of 90 * s give 720 * s of content. In the 400 * s view used below, the content's
    // top meets the view's top at y = -320 * s; the final position is -275 * s, which pushes half
    // of the first row out of view.
    scroll->setInnerContainerSize({rect.size.width, rowHeight * kRows});
    engine::Node* inner = scroll->getInnerContainer();
    for (int row = 0; row < kRows; ++row) {
        const engine::Rgba shade =
            row % 2 == 0 ? engine::Rgba{255, 255, 255, 255} : engine::Rgba{250, 236, 234, 255};
        engine::ColorLayer* line = engine::ColorLayer::create(shade, rect.size.width, rowHeight);
        // Rows are placed from the bottom, so the first one needs the highest place: row 0 sits at
        // 7 * rowHeight and row 7 at 0.
        line->setPosition(0, rowHeight * static_cast<float>(kRows - 1 - row));
        inner->addChild(line);
        // The text is a child of its row, so its position is relative to the row and it scrolls
        // along.
        addText(*line, "滚动列表第 " + std::to_string(row + 1) + " 行", 30 * s, {24 * s, rowHeight / 2});
    }
    // Scrolled a little so the clipping shows at the top.
    scroll->setInnerContainerPosition({0, rect.size.height - rowHeight * kRows + 45 * s});
    parent.addChild(scroll);
}

}  // namespace

engine::Scene* buildWidgetGallery(const engine::Size& size) {
    engine::Scene* scene = engine::Scene::create(size);
    const float w = size.width;
    const float h = size.height;
    // Offsets are written for a width of 1080 and scaled by width alone. The lowest item starts
    // 1480 * s below the top, so the window must be about 1.37 times as high as wide; 720x1280
    // uses some 987 of its 1280 pixels.
    const float s = w / 1080;
    scene->addChild(engine::ColorLayer::create({241, 241, 241, 255}, w, h));
    addText(*scene, "Widgets", 44 * s, {40 * s, h - 60 * s});

    // The 120 is two margins of 40 and two gaps of 20. At width 1080 each button is 320 wide, at x
    // 40, 380 and 720, ending at 1040.
    const float buttonWidth = (w - 120 * s) / 3;
    const char* states[] = {"normal", "pressed", "disabled"};
    for (int i = 0; i < 3; ++i) {
        const float x = 40 * s + static_cast<float>(i) * (buttonWidth + 20 * s);
        engine::Button* button = addRedButton(*scene, "登录", {x, h - 240 * s, buttonWidth, 110 * s}, s);
        // The x comes from i, so a skipped button leaves a gap and the others keep their places.
        if (button == nullptr) continue;
        if (i == 1) button->setHighlighted(true);
        if (i == 2) button->setEnabled(false);
        addText(*scene, std::string("Button, ") + states[i], 26 * s, {x, h - 270 * s});
    }
    // The same picture at about three times the width above, where badly chosen insets would show
    // as stretched corners.
    addRedButton(*scene, "立即投资 (nine-slice, stretched)", {40 * s, h - 430 * s, w - 80 * s, 120 * s}, s);

    for (int i = 0; i < 2; ++i) {
        engine::CheckBox* box = engine::CheckBox::create("img/sign_check.png", "img/sign_check_cross.png");
        if (box == nullptr) continue;
        box->setSelected(i == 1);
        box->setScale(s);
        // At scale 1 the boxes stand at x 80 and 580, each with its caption 50 further right.
        const float x = (80 + 500 * static_cast<float>(i)) * s;
        box->setPosition(x, h - 540 * s);
        scene->addChild(box);
        addText(*scene, i == 1 ? "CheckBox, selected" : "CheckBox", 28 * s, {x + 50 * s, h - 540 * s});
    }

    for (int i = 0; i < 2; ++i) {
        const float x = (120 + 500 * static_cast<float>(i)) * s;
        if (addSwitch(*scene, {x, h - 660 * s}, i == 1, s) != nullptr)
            addText(*scene, i == 1 ? "OnOffSwitch, on" : "OnOffSwitch, off", 28 * s,
                    {x + 100 * s, h - 660 * s});
    }

    addText(*scene, "ScrollView, clipped and scrolled", 28 * s, {40 * s, h - 760 * s});
    // The rect starts at its lower edge: 1190 - 400 puts the top 790 * s down, 30 * s under the
    // caption's centre.
    addScrollView(*scene, {40 * s, h - 1190 * s, w - 80 * s, 400 * s}, s);

    engine::Layout* layout = engine::Layout::create();
    layout->setContentSize({w - 80 * s, 200 * s});
    layout->setPosition(40 * s, h - 1480 * s);
    layout->setBackgroundColor({54, 136, 238, 255});
    // Positions here are relative to the layout, so 100 * s is the middle of its 200 * s height.
    addText(*layout, "Layout with a background colour", 30 * s, {24 * s, 100 * s}, {0, 0.5f},
            {255, 255, 255});
    scene->addChild(layout);
    return scene;
}

}  // namespace host
