/*
 * Creates labels and picture buttons with shared settings. The public functions choose pictures
 * and sizes; makeImageButton builds the button, setTitle adds the font and text, and
 * makeRoundButton joins the two for the round kinds. A null from makeImageButton passes through,
 * so users of these buttons must check the result.
 */
#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

namespace tolvar {
namespace {

// A stretching picture button with the app's title font; null when a picture cannot be loaded.
engine::Button* makeImageButton(const std::string& normal, const std::string& pressed,
                                const std::string& disabled, const engine::Size& size) {
    engine::Button* button = engine::Button::create(normal, pressed, disabled);
    if (button == nullptr) return nullptr;
    button->setNineSlice(true);
    button->setContentSize(size);
    return button;
}

void setTitle(engine::Button& button, const std::string& title, float titleSize) {
    button.setTitleFontName(kFontFile);
    button.setTitleFontSize(titleSize);
    button.setTitleText(title);
}

engine::Size roundButtonSize(const engine::Size& size) {
    // Only a size equal to the default-constructed one is replaced; a size with just one side set
    // is used as given. With SCREEN_W 1080 and SCALE 1 the default is 980 by 150.
    if (size == engine::Size{}) return {SCREEN_W - 100 * SCALE, 150 * SCALE};
    return size;
}

engine::Button* makeRoundButton(const std::string& title, const engine::Size& size, const std::string& normal,
                                const std::string& pressed) {
    engine::Button* button = makeImageButton(normal, pressed, "img/imgr_gray.png", roundButtonSize(size));
    if (button != nullptr) setTitle(*button, title, FS_LARGE);
    return button;
}

}  // namespace

engine::Label* ZKUtils::createLabel(const std::string& text, int size) {
    return engine::Label::create(text, kFontFile, static_cast<float>(size));
}

engine::Button* ZKUtils::createRedBtnRound(const std::string& title, const engine::Size& size) {
    return makeRoundButton(title, size, "img/imgr_red.png", "img/imgr_red_s.png");
}

engine::Button* ZKUtils::createOrangeBtnRound(const std::string& title, const engine::Size& size) {
    return makeRoundButton(title, size, "img/imgr_orange.png", "img/imgr_orange_s.png");
}

// The size is used as given: the default of the round buttons does not apply here.
engine::Button* ZKUtils::createRedBtnRect(const std::string& title, const engine::Size& size,
                                          float titleSize) {
    engine::Button* button =
        makeImageButton("img/img_red.png", "img/img_red_s.png", "img/img_red_d.png", size);
    if (button != nullptr) setTitle(*button, title, titleSize);
    return button;
}

engine::Button* ZKUtils::createEmptyBtn(const engine::Size& size) {
    // Both states use the same picture, so a press does not change it, and no title is set.
    return makeImageButton("img/img_empty.png", "img/img_empty.png", "", size);
}

}  // namespace tolvar
