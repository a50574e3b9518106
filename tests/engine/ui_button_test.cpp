/*
 * Drives buttons and a check box with touches sent through the runner, and checks the events they
 * send, the picture they show and the size they take. The fixture builds a fresh scene and three
 * solid pictures for each test. Touch callbacks write to one log, usually compared as a whole, so
 * the order of events and any extra or lacking one count. Tests that loop over cases remove their
 * button each time round, because the cases share one spot in the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "ui_fixtures.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Gives the three pictures one size, 60 x 30, so the sizes the tests expect do not depend on which
// of them is showing.
class ButtonTest : public testing::WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        normal = assets.writeSolidPicture("normal.png", 60, 30, {255, 0, 0, 255});
        pressed = assets.writeSolidPicture("pressed.png", 60, 30, {0, 255, 0, 255});
        disabled = assets.writeSolidPicture("disabled.png", 60, 30, {90, 90, 90, 255});
    }

    // A button centred at (200, 300) with its natural size 60 x 30.
    Button* addButton(const std::string& disabledPicture = "") {
        Button* button = Button::create(normal, pressed, disabledPicture);
        EXPECT_NE(button, nullptr);
        button->setPosition(200, 300);
        scene->addChild(button);
        record(button, "button");
        return button;
    }

    static std::string shownFile(Button* button, const std::vector<std::pair<Node*, std::string>>& pictures) {
        for (const auto& [node, name] : pictures) {
            // Pictures are told apart by node, not by pixels. The null test keeps a button that
            // shows nothing from matching a picture it does not have; such a button gives "none".
            if (node != nullptr && node == button->getShownPicture()) return name;
        }
        return "none";
    }
    std::string shown(Button* button) const {
        return shownFile(button, {{button->getNormalPicture(), "normal"},
                                  {button->getPressedPicture(), "pressed"},
                                  {button->getDisabledPicture(), "disabled"}});
    }

    std::string normal, pressed, disabled;
};

TEST_F(ButtonTest, TouchPhasesFollowTheFingerInAndOutOfTheButton) {
    const Vec2 inside{200, 300};
    // The button covers x 170 to 230 and y 285 to 315, so (225, 310) is still on it and (300, 300)
    // is not.
    const Vec2 insideEdge{225, 310};
    const Vec2 outside{300, 300};
    struct Step {
        enum { Press, Move, Release } kind;
        Vec2 at;
        // Expected once the step is done; it also decides which picture must be showing.
        bool highlighted;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Log expected;
    };
    // Where the finger lifts decides between ended and canceled; leaving the button on the way
    // only takes the highlight off until the finger returns. A press that starts outside does not
    // belong to the button, so even a release inside it logs nothing.
    const Case cases[] = {
        {"tap inside",
         {{Step::Press, inside, true}, {Step::Release, inside, false}},
         {"button:began", "button:ended"}},
        {"move inside then release",
         {{Step::Press, inside, true}, {Step::Move, insideEdge, true}, {Step::Release, insideEdge, false}},
         {"button:began", "button:moved", "button:ended"}},
        {"leave then release outside",
         {{Step::Press, inside, true}, {Step::Move, outside, false}, {Step::Release, outside, false}},
         {"button:began", "button:moved", "button:canceled"}},
        {"leave, come back, release inside",
         {{Step::Press, inside, true},
          {Step::Move, outside, false},
          {Step::Move, inside, true},
          {Step::Release, inside, false}},
         {"button:began", "button:moved", "button:moved", "button:ended"}},
        {"press outside", {{Step::Press, outside, false}, {Step::Release, inside, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Button* button = addButton();
        for (const Step& step : c.steps) {
            if (step.kind == Step::Press) press(step.at);
            if (step.kind == Step::Move) moveTo(step.at);
            if (step.kind == Step::Release) release(step.at);
            EXPECT_EQ(button->isHighlighted(), step.highlighted);
            EXPECT_EQ(shown(button), step.highlighted ? "pressed" : "normal");
        }
        EXPECT_EQ(log, c.expected);
        // The next case puts its button in the same place, where one left behind could take part
        // in its touches.
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, DisabledButtonsIgnoreTouchesAndShowTheirDisabledLook) {
    struct Case {
        const char* name;
        std::string disabledPicture;
        const char* shownWhileDisabled;
    };
    const Case cases[] = {
        {"with a disabled picture", disabled, "disabled"},
        {"without one the normal picture stays", "", "normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Button* button = addButton(c.disabledPicture);
        button->setEnabled(false);
        tap({200, 300});
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(shown(button), c.shownWhileDisabled);
        // Enabling brings the normal picture back without a touch, and the same tap that was
        // ignored above now gives both events.
        button->setEnabled(true);
        EXPECT_EQ(shown(button), "normal");
        tap({200, 300});
        EXPECT_EQ(log, (Log{"button:began", "button:ended"}));
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, DisablingWhilePressedCancelsTheTouch) {
    Button* button = addButton(disabled);
    press({200, 300});
    button->setEnabled(false);
    EXPECT_EQ(shown(button), "disabled");
    // The finger lifts inside the button, which would normally end the touch. After the disabling
    // the log must hold canceled instead, and no ended after it.
    release({200, 300});
    EXPECT_EQ(log, (Log{"button:began", "button:canceled"}));
}

TEST_F(ButtonTest, NineSliceDecidesBetweenTheRequestedAndTheNaturalSize) {
    struct Case {
        const char* name;
        std::function<void(Button*)> configure;
        Size expected;
        bool stretched;
    };
    // A size requested while nine-slice is off is remembered but not used: {200, 80} leaves the
    // button at 60 x 30 until nine-slice is switched on. Switching it off again goes back to the
    // natural size, even after {120, 50} was in effect.
    const Case cases[] = {
        {"off: natural size", [](Button*) {}, {60, 30}, false},
        {"off ignores a requested size",
         [](Button* b) {
             b->setContentSize({200, 80});
         },
         {60, 30},
         false},
        {"on without a request: natural size", [](Button* b) { b->setNineSlice(true); }, {60, 30}, true},
        {"size then on",
         [](Button* b) {
             b->setContentSize({200, 80});
             b->setNineSlice(true);
         },
         {200, 80},
         true},
        {"on then size",
         [](Button* b) {
             b->setNineSlice(true);
             b->setContentSize({120, 50});
         },
         {120, 50},
         true},
        {"on, size, off again",
         [](Button* b) {
             b->setNineSlice(true);
             b->setContentSize({120, 50});
             b->setNineSlice(false);
         },
         {60, 30},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made with a disabled picture, so that the loop below has three nodes to look at.
        Button* button = addButton(disabled);
        c.configure(button);
        EXPECT_EQ(button->getContentSize(), c.expected);
        for (Node* picture :
             {button->getNormalPicture(), button->getPressedPicture(), button->getDisabledPicture()}) {
            // The class of the picture's node shows the mode: each picture must be a
            // NineSliceSprite while nine-slice is on and must not be one while it is off.
            EXPECT_EQ(dynamic_cast<NineSliceSprite*>(picture) != nullptr, c.stretched);
            EXPECT_EQ(picture->getContentSize(), c.stretched ? c.expected : Size(60, 30));
        }
        // The title sits in the middle whatever the size.
        EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(c.expected.width / 2, c.expected.height / 2));
        // Touches follow the size.
        log.clear();
        // Touches two units inside the right edge. At width 200 that is x = 298, far beyond the
        // 230 where a button of natural width ends, so the tap counts only if the touch area has
        // grown too.
        tap({200 + c.expected.width / 2 - 2, 300});
        // One began and one ended.
        EXPECT_EQ(log.size(), 2u);
        button->removeFromParent();
    }
}

// Writes the state hooks it gets, as a subclass of the core would.
class HookedButton : public Button {
  public:
    static HookedButton* create(const std::string& normal, const std::string& pressed, Log& log) {
        auto* button = createInitialized<HookedButton>(normal, pressed, "");
        // Set once the button is initialized, so hooks that run during creation are not logged and
        // the log starts with what the test itself does.
        if (button != nullptr) button->log_ = &log;
        return button;
    }

  protected:
    void onPressStateChangedToNormal() override {
        // Each override runs the button's own handling first and then notes the call, so the look
        // still changes as it would without the subclass.
        Button::onPressStateChangedToNormal();
        note("normal");
    }
    void onPressStateChangedToPressed() override {
        Button::onPressStateChangedToPressed();
        note("pressed");
    }
    void onPressStateChangedToDisabled() override {
        Button::onPressStateChangedToDisabled();
        note("disabled");
    }
    void onSizeChanged() override {
        Button::onSizeChanged();
        note("size");
    }

  private:
    void note(const std::string& what) {
        // Null until create() has handed over the log.
        if (log_ != nullptr) log_->push_back(what);
    }
    Log* log_ = nullptr;
};

TEST_F(ButtonTest, StateHooksRunInTheOrderOfTheTouchAndOfTheSetters) {
    HookedButton* button = HookedButton::create(normal, pressed, log);
    ASSERT_NE(button, nullptr);
    button->setPosition(200, 300);
    scene->addChild(button);
    record(button, "touch");

    // Both the hooks and the touch callback write to the same log, so it shows how they
    // interleave: on a press, the state hook comes before the touch event, as in "pressed",
    // "touch:began".
    button->setNineSlice(true);
    button->setContentSize({100, 40});
    press({200, 300});
    // The button is 100 wide by now and ends at x = 250, so this move leaves it and the next one
    // comes back.
    moveTo({390, 300});
    moveTo({200, 300});
    release({200, 300});
    button->setEnabled(false);
    // The button is still disabled here; setBright alone brings the normal state back, which gives
    // the last "normal" in the log.
    button->setBright(true);
    EXPECT_EQ(log, (Log{"size", "normal", "size", "pressed", "touch:began", "normal", "touch:moved",
                        "pressed", "touch:moved", "normal", "touch:ended", "disabled", "normal"}));
}

TEST_F(ButtonTest, PressZoomGrowsThePicturesAndShrinksThemBack) {
    struct Case {
        const char* name;
        bool enabled;
        float zoom;
        float widthWhilePressed;
    };
    // The pressed width is 60 * (1 + zoom): zoom 0.5 gives 90 and the default gives 66. The first
    // case has a zoom set but the action switched off, so the width must stay 60.
    const Case cases[] = {
        {"off", false, 0.1f, 60},
        {"default zoom", true, Button::kDefaultZoomScale, 66},
        {"zoom 0.5", true, 0.5f, 90},
        {"zoom 0", true, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = addButton();
        button->setPressedActionEnabled(c.enabled);
        button->setZoomScale(c.zoom);
        // Measures the picture as it appears in the scene: its own rectangle goes through the
        // world transform, so a scale on the node or on a parent counts.
        const auto shownWidth = [&] {
            Node* picture = button->getShownPicture();
            const Size size = picture->getContentSize();
            return picture->nodeToWorldTransform().applyToRect({0, 0, size.width, size.height}).size.width;
        };
        press({200, 300});
        // Steps frames until the zoom's duration has passed, so the width is read at the end of
        // the animation and not partway.
        run(Button::kPressZoomDuration);
        EXPECT_NEAR(shownWidth(), c.widthWhilePressed, 0.01);
        release({200, 300});
        run(Button::kPressZoomDuration);
        EXPECT_NEAR(shownWidth(), 60, 0.01);
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, TitleKeepsTextAndColourThroughFontChanges) {
    Button* button = addButton();
    button->setTitleText("确认 OK");
    button->setTitleColor({12, 94, 196});
    // Size and font change after text and colour are set, so the checks below show that both
    // survive the change.
    button->setTitleFontSize(40);
    button->setTitleFontName("font/Arial.ttf");
    Label* title = button->getTitleLabel();
    EXPECT_EQ(title->getString(), "确认 OK");
    EXPECT_EQ(title->getColor(), (Rgb{12, 94, 196}));
    EXPECT_EQ(title->getFontSize(), 40);
    EXPECT_EQ(button->getTitleFontName(), "font/Arial.ttf");
    // Half of 60 x 30: the title stays in the middle of the button.
    EXPECT_EQ(title->getPosition(), Vec2(30, 15));
    // A font that cannot be found leaves the previous name in place.
    button->setTitleFontName("font/missing.ttf");
    EXPECT_EQ(button->getTitleFontName(), "font/Arial.ttf");
    // The label fetched before the failed change is still the button's label, so the pointer held
    // by the test stays good.
    EXPECT_EQ(button->getTitleLabel(), title);
}

TEST_F(ButtonTest, PicturesCanBeChangedLater) {
    Button* button = addButton();
    const std::string wide = assets.writeSolidPicture("wide.png", 100, 20, {0, 0, 255, 255});
    EXPECT_TRUE(button->loadTextureNormal(wide));
    // The natural size follows the new normal picture, from 60 x 30 to 100 x 20.
    EXPECT_EQ(button->getContentSize(), Size(100, 20));
    // A failed load returns false and leaves the size of the picture loaded before.
    EXPECT_FALSE(button->loadTextureNormal("img/missing.png"));
    EXPECT_EQ(button->getContentSize(), Size(100, 20));
    button->loadTexturePressed("");
    press({200, 300});
    EXPECT_EQ(shown(button), "normal");
    release({200, 300});
    EXPECT_NE(Button::create("img/missing.png"), nullptr) << "made without its picture, which is reported";
}

TEST_F(ButtonTest, TheTopButtonSwallowsTheTouch) {
    Button* below = addButton();
    Button* above = Button::create(normal, pressed);
    // Covers x 180 to 240 while the first button covers 170 to 230, so the taps at x = 205 land on
    // both. The one added later lies on top.
    above->setPosition(210, 300);
    scene->addChild(above);
    record(above, "above");
    tap({205, 300});
    EXPECT_EQ(log, (Log{"above:began", "above:ended"}));
    // With its touches off, the upper button lets the tap through to the one below, although it is
    // still in the scene.
    above->setTouchEnabled(false);
    log.clear();
    tap({205, 300});
    EXPECT_EQ(log, (Log{"button:began", "button:ended"}));
    EXPECT_TRUE(below->isTouchEnabled());
}

TEST_F(ButtonTest, ARemovedAndReaddedButtonTakesTouchesAgain) {
    // Holds a reference of its own, so the button outlives its removal from the scene and can be
    // added again.
    Retained<Button> button = addButton();
    button->removeFromParent();
    tap({200, 300});
    EXPECT_TRUE(log.empty());
    // The touch callback is not recorded again; the one set by addButton must still be in place.
    scene->addChild(button.get());
    tap({200, 300});
    EXPECT_EQ(log, (Log{"button:began", "button:ended"}));
}

TEST_F(ButtonTest, CheckBoxFlipsOnTapsOnlyAndTellsItsCallback) {
    const std::string box = assets.writeSolidPicture("box.png", 40, 40, {255, 255, 255, 255});
    const std::string cross = assets.writeSolidPicture("cross.png", 30, 30, {255, 0, 0, 255});
    CheckBox* check = CheckBox::create(box, cross);
    ASSERT_NE(check, nullptr);
    check->setPosition(100, 100);
    scene->addChild(check);
    std::vector<bool> changes;
    // Collects what the callback is told, so the final check counts the calls as well as their
    // values.
    check->addEventListener([&](CheckBox*, bool selected) { changes.push_back(selected); });
    EXPECT_FALSE(check->getCross()->isVisible());
    tap({100, 100});
    EXPECT_TRUE(check->isSelected());
    EXPECT_TRUE(check->getCross()->isVisible());
    // Starts on the box, which covers x 80 to 120, and lifts the finger at x = 300, so the
    // selection must not change.
    drag({100, 100}, {300, 100}, 3);
    EXPECT_TRUE(check->isSelected());
    tap({100, 100});
    // Selecting from code does not call the listener: the list holds true and false from the two
    // taps and nothing from this call.
    check->setSelected(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_NE(CheckBox::create(box, "img/missing.png"), nullptr) << "made without its cross";
}

}  // namespace
}  // namespace engine
