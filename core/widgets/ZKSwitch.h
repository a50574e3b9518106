#pragma once

#include <string>

#include "core/widgets/ZKTextBtn.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace tolvar {

// Where a switch sits in its row of segments.
enum SWITCHTYPE : int {
    SWITCH_LEFT = 0,
    SWITCH_MID = 1,
    SWITCH_RIGHT = 2,  // any other value is a right segment too
};

// A two-state button: a segment of a filter bar, optionally with a drop-down arrow at its right end.
// Unselected it is white with a red title; selected it is red with a white title.
class ZKSwitch : public engine::Button {
  public:
    static ZKSwitch* create(SWITCHTYPE type, ZKBTN style, const std::string& title, const engine::Size& size,
                            const bool& arrow);
    using engine::Button::init;
    bool init(SWITCHTYPE type, ZKBTN style, const std::string& title, const engine::Size& size, bool arrow);

    // An empty `title` keeps the current one.
    void setSelected(bool selected, std::string title);
    bool isSelected() const { return selected_; }
    SWITCHTYPE getSwitchType() const { return type_; }
    ZKBTN getStyle() const { return style_; }
    bool hasArrow() const { return arrow_; }
    // Null without arrow.
    engine::Sprite* getArrow() const { return arrowSprite_; }
    // Twice the point the title is centred on.
    int getTitleX() const { return titleX_; }
    int getTitleY() const { return titleY_; }

  protected:
    void onSizeChanged() override;

  private:
    // The picture of each state: white and red.
    std::string whiteImage() const;
    std::string redImage() const;
    void placeArrow(const std::string& image);
    void placeTitle();

    SWITCHTYPE type_ = SWITCH_LEFT;
    ZKBTN style_ = ZKBTN_WHITE;
    bool selected_ = false;
    bool arrow_ = false;
    int titleX_ = 0;
    int titleY_ = 0;
    engine::Sprite* arrowSprite_ = nullptr;
};

}  // namespace tolvar
