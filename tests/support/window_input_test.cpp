/*
 * Feeds SDL events to WindowInput and checks who gets them: the open text-entry dialog, the app's
 * scene or the window itself. The scene's key and touch listeners and the dialog's callbacks all
 * write to one list, so a key that reaches both sides, or the wrong one, shows up there. Events
 * for the app are read back after a frame has been pumped.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverSettingsForTests.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Scene.h"
#include "host/desktop/TextEntryDialog.h"
#include "host/desktop/WindowInput.h"

namespace host {
namespace {

// The window's events as the desktop window hands them on, over a scene that writes down the keys
// and touches the app gets.
class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver = std::make_unique<testing_support::AppDriver>(testing_support::settingsForTest({540, 960}));
        engine::Scene* scene = engine::Scene::create({540, 960});
        ASSERT_TRUE(driver->show(scene));
        auto* keys = engine::KeyListener::create();
        keys->onKeyPressed = [this](engine::KeyCode code, engine::KeyEvent*) {
            seen.push_back("press " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this](engine::KeyCode code, engine::KeyEvent*) {
            seen.push_back("release " + std::to_string(static_cast<int>(code)));
        };
        engine::EventDispatcher::shared().addListenerForNode(keys, scene);
        auto* touches = engine::TouchListener::create();
        touches->onTouchBegan = [this](engine::Touch*, engine::TouchEvent*) {
            seen.push_back("touch");
            return true;
        };
        engine::EventDispatcher::shared().addListenerForNode(touches, scene);
        // The dialog is shared and these callbacks hold this, so TearDown closes it silently and
        // clears them before the driver goes.
        TextEntryDialog::shared().setAnswers(
            {[this](const std::string& text) { seen.push_back("confirmed " + text); },
             [this] { seen.push_back("closed"); }});
    }
    void TearDown() override {
        TextEntryDialog::shared().close();
        TextEntryDialog::shared().setAnswers({});
        driver.reset();
    }

    static SDL_Event key(Uint32 type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        return event;
    }
    static SDL_Event click(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    // Sends both halves of a key stroke with a frame after each, so a dialog closed by the
    // key-down is already gone when the key-up arrives.
    void press(SDL_Keycode code) {
        input.handle(key(SDL_KEYDOWN, code));
        driver->pumpFrames(1);
        input.handle(key(SDL_KEYUP, code));
        driver->pumpFrames(1);
    }
    // Opens with 138 already in place, so Enter alone has a text to confirm.
    static void openDialog() {
        TextEntryDialog::Request request;
        request.text = "138";
        request.rect = {100, 300, 360, 85};
        request.textFontSize = 24;
        request.placeHolderFontSize = 24;
        TextEntryDialog::shared().open(request);
    }

    std::unique_ptr<testing_support::AppDriver> driver;
    std::vector<std::string> seen;
    // The phone screen fills the window's left 540 pixels; the notice strip lies to their right.
    WindowInput input{[](int x, int y, engine::Vec2& onPhone) {
        // Maps window pixels to the phone one to one. The result tells whether the point is on the
        // phone: x = 539 is, x = 540 is not.
        onPhone = {static_cast<float>(x), static_cast<float>(y)};
        return x < 540;
    }};
};

const std::string kBackPress = "press " + std::to_string(static_cast<int>(engine::KeyCode::Back));
const std::string kBackRelease = "release " + std::to_string(static_cast<int>(engine::KeyCode::Back));

TEST_F(WindowInputTest, EscWithTheDialogOpenOnlyClosesTheDialog) {
    openDialog();
    press(SDLK_ESCAPE);
    EXPECT_FALSE(TextEntryDialog::shared().isOpen());
    // Neither half may reach the app: the key-up comes after the dialog has closed, yet it belongs
    // to a press the dialog took, so no lone back release may be seen.
    EXPECT_EQ(seen, std::vector<std::string>{"closed"}) << "the app saw the Esc as its back key";

    seen.clear();
    press(SDLK_ESCAPE);
    EXPECT_EQ(seen, (std::vector<std::string>{kBackPress, kBackRelease}))
        << "closed, Esc is the back key again";
}

TEST_F(WindowInputTest, EnterThatConfirmsTheDialogStaysTheDialogs) {
    openDialog();
    press(SDLK_RETURN);
    // The same holds for Enter: its late key-up adds nothing after the close.
    EXPECT_EQ(seen, (std::vector<std::string>{"confirmed 138", "closed"}));
}

TEST_F(WindowInputTest, AKeyPressedBeforeTheDialogOpenedIsReleasedToTheApp) {
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    openDialog();
    // The app saw this key go down, so it must also see it come up, even though a dialog has
    // opened in between; otherwise the app would take the key as still held. The dialog stays
    // open, as it got no press.
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    driver->pumpFrames(1);
    EXPECT_TRUE(TextEntryDialog::shared().isOpen());
    EXPECT_EQ(seen, (std::vector<std::string>{kBackPress, kBackRelease}));
}

TEST_F(WindowInputTest, TheMouseIsAFingerOnlyOverThePhoneScreen) {
    // x = 700 is beyond the phone's 540 pixels, so the click is dropped; the one at 300 becomes a
    // touch.
    input.handle(click(700, 400));
    driver->pumpFrames(1);
    EXPECT_TRUE(seen.empty()) << "a click on the notice strip touched the app";
    input.handle(click(300, 400));
    driver->pumpFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"touch"});
}

TEST_F(WindowInputTest, F12AsksForAScreenshotEvenWhileTheDialogIsOpen) {
    openDialog();
    // The screenshot is asked for through the return value, and the open dialog does not take the
    // key first.
    EXPECT_EQ(input.handle(key(SDL_KEYDOWN, SDLK_F12)), WindowInput::Request::Screenshot);
    EXPECT_TRUE(TextEntryDialog::shared().isOpen());
}

}  // namespace
}  // namespace host
