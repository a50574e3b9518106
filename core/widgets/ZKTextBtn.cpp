/*
 * Makes a button whose style picks the title's two colours. init fits the button around its
 * measured title, and the two press hooks recolour the title through restingColor and pressedColor
 * as the state changes.
 */
#include "core/widgets/ZKTextBtn.h"

#include "core/app/ZKConst.h"

namespace tolvar {

engine::Rgb restingColor(ZKBTN style) {
    switch (style) {
        case ZKBTN_BLUE:
            return COLOR_BLUE;
        case ZKBTN_RED:
            return COLOR_RED;
        case ZKBTN_SILVER:
            return COLOR_SILVER;
        case ZKBTN_DARK:
            return COLOR_DARK;
        default:
            return COLOR_WHITE;
    }
}

engine::Rgb pressedColor(ZKBTN style) {
    switch (style) {
        case ZKBTN_BLUE:
            return {134, 163, 215};
        case ZKBTN_RED:
            return {238, 189, 187};
        // White, silver, dark and unknown styles share this one pressed colour.
        default:
            return COLOR_GRAY;
    }
}

ZKTextBtn* ZKTextBtn::create(ZKBTN style, const std::string& title, float titleSize) {
    return engine::createInitialized<ZKTextBtn>(style, title, titleSize);
}

bool ZKTextBtn::init(ZKBTN style, const std::string& title, float titleSize) {
    // Stored before the state hooks can run, since they read it to pick a colour.
    style_ = style;
    if (!Button::init("img/img_empty.png", "img/img_empty.png", "")) return false;
    setPressedActionEnabled(false);
    setZoomScale(0);
    setTitleText(title);
    setTitleFontName(kFontFile);
    setTitleFontSize(titleSize);
    // Measured after the text, font and size are set, because each affects the label's extent. The
    // extra 60 * SCALE leaves 30 * SCALE on either side of a centred title.
    const engine::Size text = getTitleLabel()->getContentSize();
    setContentSize({text.width + 60 * SCALE, text.height + 60 * SCALE});
    // Redraws the normal state, which gives the title the resting colour of its style.
    setNineSlice(true);
    return true;
}

void ZKTextBtn::onPressStateChangedToNormal() {
    Button::onPressStateChangedToNormal();
    setTitleColor(restingColor(style_));
}

void ZKTextBtn::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    setTitleColor(pressedColor(style_));
}

}  // namespace tolvar
