/*
 * Draws a two-state button by swapping its pictures and title colour. create runs init, which
 * builds the unselected look; setSelected later switches between the looks. The type and arrow
 * flag choose the picture names, and titleX_ and titleY_ carry the title's area from init and
 * placeArrow to placeTitle, which centres the label in it.
 */
#include "core/widgets/ZKSwitch.h"

#include "core/app/ZKConst.h"

namespace tolvar {
namespace {
constexpr const char* kArrowUnselected = "img/switch_red_arrow.png";
constexpr const char* kArrowSelected = "img/switch_white_arrow.png";

std::string segmentName(SWITCHTYPE type) {
    switch (type) {
        case SWITCH_LEFT:
            return "left";
        case SWITCH_MID:
            return "mid";
        default:
            return "right";
    }
}
}  // namespace

ZKSwitch* ZKSwitch::create(SWITCHTYPE type, ZKBTN style, const std::string& title, const engine::Size& size,
                           const bool& arrow) {
    return engine::createInitialized<ZKSwitch>(type, style, title, size, arrow);
}

bool ZKSwitch::init(SWITCHTYPE type, ZKBTN style, const std::string& title, const engine::Size& size,
                    bool arrow) {
    // The fields come first because whiteImage and redImage read type_ and arrow_ to name the
    // pictures passed to Button::init.
    type_ = type;
    style_ = style;
    arrow_ = arrow;
    selected_ = false;
    titleX_ = static_cast<int>(size.width);
    titleY_ = static_cast<int>(size.height);
    if (!Button::init(whiteImage(), redImage(), "")) return false;
    setTitleFontName(kFontFile);
    setTitleColor(COLOR_RED);
    setTitleFontSize(static_cast<float>(FS_MIDDLE));
    setNineSlice(true);
    setContentSize(size);
    if (arrow_) {
        arrowSprite_ = engine::Sprite::create(kArrowUnselected);
        if (arrowSprite_ == nullptr) return false;
        addChild(arrowSprite_);
        placeArrow(kArrowUnselected);
    }
    setTitleText(title);
    return true;
}

// With an arrow, SWITCH_MID gives img/switch_white_mid.png; without one the type is ignored and
// the name is img/switch_white_btn.png.
std::string ZKSwitch::whiteImage() const {
    return "img/switch_white_" + (arrow_ ? segmentName(type_) : std::string("btn")) + ".png";
}

std::string ZKSwitch::redImage() const {
    return "img/switch_red_" + (arrow_ ? segmentName(type_) : std::string("btn")) + ".png";
}

void ZKSwitch::onSizeChanged() {
    Button::onSizeChanged();
    placeTitle();
}

void ZKSwitch::placeTitle() {
    if (getTitleLabel() != nullptr) getTitleLabel()->setPosition(titleX_ / 2.0f, titleY_ / 2.0f);
}

void ZKSwitch::placeArrow(const std::string& image) {
    const engine::Size& size = getContentSize();
    arrowSprite_->setTexture(image);
    arrowSprite_->setAnchorPoint({1.0f, 0.5f});
    arrowSprite_->setScale(SCALE);
    arrowSprite_->setPosition(size.width - 30 * SCALE, size.height / 2);
    // The title is centred in the part left of the arrow: at width 300 and SCALE 1, titleX_ is 234
    // and the centre 117.
    titleX_ = static_cast<int>(size.width - 66 * SCALE);
    placeTitle();
}

void ZKSwitch::setSelected(bool selected, std::string title) {
    selected_ = selected;
    if (selected) {
        loadTextureNormal(redImage());
        // The pressed picture is that of the opposite state, so a press previews the switch.
        loadTexturePressed(whiteImage());
        setTitleColor(COLOR_WHITE);
    } else {
        loadTextureNormal(whiteImage());
        loadTexturePressed(redImage());
        setTitleColor(COLOR_RED);
    }
    if (arrowSprite_ != nullptr) placeArrow(selected ? kArrowSelected : kArrowUnselected);
    if (!title.empty()) setTitleText(title);
}

}  // namespace tolvar
