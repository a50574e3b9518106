/*
 * Shows up to three state pictures and a title inside a face node, which sits at the button's
 * centre and is scaled for the press effect, leaving the button's own scale alone. When pictures
 * are replaced, placing them and refreshing the look must follow, since a new picture arrives with
 * neither its position nor its visibility set. The press-state handlers pick the one visible
 * picture and drive the zoom.
 */
#include "engine/ui/Button.h"

#include "engine/action/ScaleTo.h"
#include "engine/base/Log.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {
constexpr int kZoomActionTag = 0x200b;
constexpr int kTitleZ = 1;
}  // namespace

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    return createInitialized<Button>(normalImage, pressedImage, disabledImage);
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage) {
    if (!Widget::init()) return false;
    face_ = Node::create();
    title_ = Label::create("", titleFont_, titleFontSize_);
    if (face_ == nullptr || title_ == nullptr) return false;
    face_->setAnchorPoint({0.5f, 0.5f});
    addChild(face_);
    face_->addChild(title_, kTitleZ);
    setAnchorPoint({0.5f, 0.5f});
    normalFile_ = normalImage;
    pressedFile_ = pressedImage;
    disabledFile_ = disabledImage;
    rebuildPictures();
    // Only the normal picture is required: it gives the default size and stands in for a missing
    // pressed or disabled one.
    if (normalPicture_ == nullptr) return false;
    applySize();
    setTouchEnabled(true);
    updateLook();
    return true;
}

Node* Button::makePicture(const std::string& file) const {
    if (file.empty()) return nullptr;
    Node* picture = nineSlice_ ? static_cast<Node*>(NineSliceSprite::create(file, sliceInsets_))
                               : static_cast<Node*>(Sprite::create(file));
    if (picture == nullptr) logLine("Button: cannot load %s", file.c_str());
    return picture;
}

void Button::replacePicture(Node*& slot, const std::string& file) {
    if (slot != nullptr) face_->removeChild(slot);
    slot = makePicture(file);
    if (slot != nullptr) face_->addChild(slot);
}

void Button::rebuildPictures() {
    replacePicture(normalPicture_, normalFile_);
    replacePicture(pressedPicture_, pressedFile_);
    replacePicture(disabledPicture_, disabledFile_);
}

Size Button::getNormalTextureSize() const {
    // Looks in the cache without loading, so a picture that is not there gives an empty size.
    Texture* texture = TextureCache::shared().find(normalFile_);
    if (texture == nullptr) return {};
    return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

void Button::applySize() {
    // A requested size counts only with nine-slice on: for a 120x40 picture and a request of
    // 200x60, the button is 200x60 with it and 120x40 without.
    const Size size = nineSlice_ && hasRequestedSize_ ? requestedSize_ : getNormalTextureSize();
    Widget::setContentSize(size);
}

void Button::setContentSize(const Size& size) {
    requestedSize_ = size;
    hasRequestedSize_ = true;
    // Called by the base before the face exists: nothing to fit yet.
    if (face_ != nullptr) applySize();
}

void Button::onSizeChanged() {
    if (face_ == nullptr) return;
    const Size& size = getContentSize();
    // Face and button share one size, so one centre serves both: 120x40 gives (60, 20) for the
    // face in the button and for the pictures in the face.
    const Vec2 centre{size.width / 2, size.height / 2};
    face_->setContentSize(size);
    face_->setPosition(centre);
    for (Node* picture : {normalPicture_, pressedPicture_, disabledPicture_}) {
        if (picture == nullptr) continue;
        picture->setPosition(centre);
        if (nineSlice_) picture->setContentSize(size);
    }
    title_->setPosition(centre);
}

bool Button::loadTextureNormal(const std::string& file) {
    if (!TextureCache::shared().canLoad(file)) return false;
    Node* picture = makePicture(file);
    if (picture == nullptr) return false;
    // The old picture goes only after the new one exists, so a failed load changes nothing.
    if (normalPicture_ != nullptr) face_->removeChild(normalPicture_);
    // Set before applySize, which finds the texture's size through this name.
    normalFile_ = file;
    normalPicture_ = picture;
    face_->addChild(normalPicture_);
    applySize();
    updateLook();
    return true;
}

void Button::loadTexturePressed(const std::string& file) {
    pressedFile_ = file;
    replacePicture(pressedPicture_, file);
    onSizeChanged();
    updateLook();
}

void Button::loadTextureDisabled(const std::string& file) {
    disabledFile_ = file;
    replacePicture(disabledPicture_, file);
    onSizeChanged();
    updateLook();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    // A normal picture that fails to load stays as it was, and the other two still change.
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::setNineSlice(bool enabled) {
    nineSlice_ = enabled;
    rebuildPictures();
    applySize();
    updateLook();
}

void Button::setSliceInsets(const Rect& insets) {
    sliceInsets_ = insets;
    if (!nineSlice_) return;
    rebuildPictures();
    // Insets do not change the button's size, but the rebuilt pictures must be placed and
    // stretched again.
    onSizeChanged();
    updateLook();
}

Node* Button::getShownPicture() const {
    for (Node* picture : {disabledPicture_, pressedPicture_, normalPicture_}) {
        if (picture != nullptr && picture->isVisible()) return picture;
    }
    return nullptr;
}

void Button::show(Shown state) {
    // A state without a picture of its own falls back to the normal one.
    Node* wanted = normalPicture_;
    if (state == Shown::Pressed && pressedPicture_ != nullptr) wanted = pressedPicture_;
    if (state == Shown::Disabled && disabledPicture_ != nullptr) wanted = disabledPicture_;
    for (Node* picture : {normalPicture_, pressedPicture_, disabledPicture_}) {
        if (picture != nullptr) picture->setVisible(picture == wanted);
    }
}

void Button::zoomTo(float scale) {
    // Stopped before the scale is compared, or a zoom just passing the wanted scale would carry on
    // past it.
    face_->stopActionByTag(kZoomActionTag);
    if (face_->getScaleX() == scale && face_->getScaleY() == scale) return;
    ScaleTo* zoom = ScaleTo::create(kPressZoomDuration, scale);
    if (zoom == nullptr) {
        face_->setScale(scale);
        return;
    }
    zoom->setTag(kZoomActionTag);
    face_->runAction(zoom);
}

void Button::onPressStateChangedToNormal() {
    show(Shown::Normal);
    if (pressedActionEnabled_) {
        zoomTo(1);
    } else {
        // The zoom may have been switched off during a press, so the face is set back at once.
        face_->stopActionByTag(kZoomActionTag);
        face_->setScale(1);
    }
}

void Button::onPressStateChangedToPressed() {
    show(Shown::Pressed);
    // zoomScale_ is the growth on top of full size: 0.1 zooms to 1.1.
    if (pressedActionEnabled_) zoomTo(1 + zoomScale_);
}

void Button::onPressStateChangedToDisabled() {
    show(Shown::Disabled);
    face_->stopActionByTag(kZoomActionTag);
    face_->setScale(1);
}

void Button::replaceTitle(Label* label) {
    if (label == nullptr) return;
    label->setColor(titleColor_);
    // Placement and visibility are read from the old label, so this must come before it is
    // removed.
    label->setPosition(title_->getPosition());
    label->setAnchorPoint(title_->getAnchorPoint());
    label->setVisible(title_->isVisible());
    face_->removeChild(title_);
    title_ = label;
    face_->addChild(title_, kTitleZ);
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
}

std::string Button::getTitleText() const {
    return title_->getString();
}

void Button::setTitleFontName(const std::string& fontFile) {
    // A font that cannot be opened (reported once by the font cache) leaves the title as it was.
    Label* label = Label::create(title_->getString(), fontFile, titleFontSize_);
    if (label == nullptr || !label->hasFont()) return;
    titleFont_ = fontFile;
    replaceTitle(label);
}

void Button::setTitleFontSize(float size) {
    Label* label = Label::create(title_->getString(), titleFont_, size);
    if (label == nullptr) return;
    titleFontSize_ = size;
    replaceTitle(label);
}

void Button::setTitleColor(Rgb color) {
    // Kept so that a label made later for a new font or size gets the same colour.
    titleColor_ = color;
    title_->setColor(color);
}

}  // namespace engine
