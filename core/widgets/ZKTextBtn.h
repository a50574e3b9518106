#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Button.h"

namespace tolvar {

// Text-button styles: the title's resting and pressed colours.
enum ZKBTN : int {
    ZKBTN_WHITE = 0,   // top-bar texts; any unknown value looks like this
    ZKBTN_BLUE = 1,    // links
    ZKBTN_RED = 2,     // agreement and voice-code links
    ZKBTN_SILVER = 3,  // quiet links
    ZKBTN_DARK = 4,    // links on white popups
};

// The title colour of a text-button style at rest and while pressed.
engine::Rgb restingColor(ZKBTN style);
engine::Rgb pressedColor(ZKBTN style);

// A link-like button: only its title shows, and a press changes the title's colour.
class ZKTextBtn : public engine::Button {
  public:
    static ZKTextBtn* create(ZKBTN style, const std::string& title, float titleSize);
    using engine::Button::init;
    bool init(ZKBTN style, const std::string& title, float titleSize);

    ZKBTN getStyle() const { return style_; }

  protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

  private:
    ZKBTN style_ = ZKBTN_WHITE;
};

}  // namespace tolvar
