#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

// A picture button with a title. Each state has its picture (content files through the texture
// cache); a missing pressed or disabled picture shows the normal one. With nine-slice on, the
// pictures stretch to the content size; off, the content size is the normal picture's own size.
class Button : public Widget {
  public:
    static constexpr float kPressZoomDuration = 0.05f;
    static constexpr float kDefaultZoomScale = 0.1f;
    static constexpr float kDefaultTitleFontSize = 24;

    // Null when the normal picture cannot be loaded.
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    using Widget::init;
    bool init(const std::string& normalImage, const std::string& pressedImage,
              const std::string& disabledImage);

    // An empty name removes that picture (not the normal one).
    bool loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void setNineSlice(bool enabled);
    bool isNineSlice() const { return nineSlice_; }
    // The stretchable middle in picture pixels; an empty rect takes the middle third.
    void setSliceInsets(const Rect& insets);
    // Kept and used while nine-slice is on; ignored (the picture's size rules) while it is off.
    void setContentSize(const Size& size) override;
    Size getNormalTextureSize() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    // A TrueType content file ("font/x.ttf"); the title keeps its text, size and colour.
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(Rgb color);
    Rgb getTitleColor() const { return titleColor_; }
    Label* getTitleLabel() const { return title_; }

    // While pressed the button grows to 1 + zoom scale.
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The picture node of each state (a Sprite, or a NineSliceSprite with nine-slice on); null
    // where the state has no picture of its own.
    Node* getNormalPicture() const { return normalPicture_; }
    Node* getPressedPicture() const { return pressedPicture_; }
    Node* getDisabledPicture() const { return disabledPicture_; }
    // The picture shown now.
    Node* getShownPicture() const;

  protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    // Fits the pictures to the content size and centres the title.
    void onSizeChanged() override;

  private:
    enum class Shown { Normal, Pressed, Disabled };

    Node* makePicture(const std::string& file) const;
    void replacePicture(Node*& slot, const std::string& file);
    void rebuildPictures();
    void applySize();
    void show(Shown state);
    void zoomTo(float scale);
    void replaceTitle(Label* label);

    std::string normalFile_;
    std::string pressedFile_;
    std::string disabledFile_;
    // Holds the pictures and the title, so that the press zoom scales them about the centre.
    Node* face_ = nullptr;
    Node* normalPicture_ = nullptr;
    Node* pressedPicture_ = nullptr;
    Node* disabledPicture_ = nullptr;
    Label* title_ = nullptr;
    std::string titleFont_ = Label::kFallbackFont;
    float titleFontSize_ = kDefaultTitleFontSize;
    Rgb titleColor_ = Rgb::white();
    bool nineSlice_ = false;
    Rect sliceInsets_;
    Size requestedSize_;
    bool hasRequestedSize_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = kDefaultZoomScale;
};

}  // namespace engine
