#pragma once

#include <functional>
#include <string>

#include "core/widgets/ZKDButton.h"
#include "engine/scene/Label.h"
#include "engine/ui/OnOffSwitch.h"

namespace tolvar {

// The kinds of settings row; each has its icon and title, and the extras of its kind.
enum MORETYPE : int {
    MORE_REAL_NAME = 0,
    MORE_PHONE = 1,
    MORE_SHARE_CODE = 2,
    MORE_SERVICE = 3,
    MORE_PASSWORDS = 4,
    MORE_ABOUT = 5,
    MORE_LOGIN_PWD = 6,
    MORE_TRADE_PWD = 7,
    MORE_GESTURE_SWITCH = 8,
    MORE_GESTURE_CHANGE = 9,
};

// A full-width row of the settings screens: icon, title and, by kind, a value, a second line for the
// adviser, a right arrow or the gesture lock's on/off switch. Placed by the middle of its bottom edge.
class MoreBtn : public ZKDButton {
  public:
    // Called when the switch of a MORE_GESTURE_SWITCH row changes, by a tap on it or invertCSValue.
    using SwitchChanged = std::function<void(MoreBtn* row, bool on)>;
    SwitchChanged switchChanged;

    // Null for an unknown kind or when a picture or the font cannot be loaded.
    static MoreBtn* create(MORETYPE type);
    using ZKDButton::init;
    bool init(MORETYPE type);

    void setBtnTitle(const std::string& text);
    // The switch row turns on exactly for "Y", without animation or callback; the others show `text`.
    void setBtnValue(const std::string& text);
    // Flips the switch with its slide and tells switchChanged.
    void invertCSValue();
    // An adviser's name on the upper line and phone below; an empty name clears both.
    void setServiceVal(const std::string& name, const std::string& phone);

    MORETYPE getType() const { return type_; }
    const std::string& getValue() const { return value_; }
    engine::Label* getTitleLabel() const { return title_; }
    // Null for the about and switch rows.
    engine::Label* getValueLabel() const { return valueLabel_; }
    // Null except for the service row.
    engine::Label* getAdviserLabel() const { return adviserLabel_; }
    // Null except for the switch row.
    engine::OnOffSwitch* getSwitch() const { return switch_; }

  private:
    bool addSwitch(float height);

    MORETYPE type_ = MORE_REAL_NAME;
    std::string value_;
    engine::Label* title_ = nullptr;
    engine::Label* valueLabel_ = nullptr;
    engine::Label* adviserLabel_ = nullptr;
    engine::OnOffSwitch* switch_ = nullptr;
};

}  // namespace tolvar
