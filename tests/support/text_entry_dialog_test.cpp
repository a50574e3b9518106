/*
 * Drives the shared text-entry dialog through its own calls, SDL events, taps on its on-screen bar
 * and scripts, and checks the text it keeps and the answers it gives. The fixture shows an empty
 * scene and records both callbacks in one list, so the order of confirming and closing is checked
 * along with the texts. The dialog outlives each test, so it has to be closed and its callbacks
 * dropped before the fixture goes away.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DriverSettingsForTests.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host/desktop/Script.h"
#include "host/desktop/TextEntryDialog.h"
#include "host/driver/SceneSearch.h"

namespace host {
namespace {

// The simulator's dialog over a plain scene, its answers written down.
class TextEntryDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver = std::make_unique<testing_support::AppDriver>(testing_support::settingsForTest({540, 960}));
        ASSERT_TRUE(driver->show(engine::Scene::create({540, 960})));
        // Both callbacks hold this, which is why TearDown has to replace them.
        dialog().setAnswers({[this](const std::string& text) { answers.push_back("confirmed " + text); },
                             [this] { answers.push_back("closed"); }});
    }
    // The order matters: the dialog closes while the driver and its scene still exist, then lets
    // go of the callbacks into this fixture, and only then is the driver destroyed.
    void TearDown() override {
        dialog().close();
        dialog().setAnswers({});
        driver.reset();
    }

    static TextEntryDialog& dialog() { return TextEntryDialog::shared(); }

    // A maxLength of -1 means no limit. The rectangle is measured from the window's top left
    // corner.
    static TextEntryDialog::Request request(int mode = 6, int maxLength = -1, bool password = false) {
        TextEntryDialog::Request r;
        r.placeHolder = "输入您的手机号";
        r.rect = {100, 300, 360, 85};
        r.textColor = {50, 50, 50};
        r.textFontSize = 24;
        r.placeHolderColor = {200, 200, 200};
        r.placeHolderFontSize = 24;
        r.inputMode = mode;
        r.password = password;
        r.maxLength = maxLength;
        return r;
    }

    static SDL_Event key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        return event;
    }
    // Typed and composed text live in different members of the SDL event union, so the type picks
    // the buffer. Copying at most size - 1 bytes into a zeroed event leaves the closing null in
    // place; longer text would be cut.
    static SDL_Event textEvent(Uint32 type, const std::string& text) {
        SDL_Event event{};
        event.type = type;
        char* target = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
        std::strncpy(target, text.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        return event;
    }

    std::unique_ptr<testing_support::AppDriver> driver;
    std::vector<std::string> answers;
};

// What is typed under a keyboard mode and a length limit, and what the dialog should hold
// afterwards.
struct TypingCase {
    int mode;
    int maxLength;
    std::string typed;
    std::string kept;
};

TEST_F(TextEntryDialogTest, TheKeyboardModeAndLimitDecideWhatIsKept) {
    // Characters the mode refuses are dropped before the limit is applied: 12a3456789 loses its
    // letter and then keeps six digits, 123456, where cutting first would leave 12345. Mode 5
    // takes one decimal point, so 1.2.5 becomes 1.25. The limit counts characters, not bytes: two
    // Chinese characters fit a limit of 2. Line breaks are dropped even without a limit.
    const std::vector<TypingCase> cases{
        {2, 6, "12a3456789", "123456"}, {3, 11, "138-1234-5678", "13812345678"},
        {5, 20, "1.2.5元", "1.25"},     {6, 30, "张三 abc", "张三 abc"},
        {6, 2, "张三丰", "张三"},       {6, -1, "line\nbreak", "linebreak"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " typed " + c.typed);
        dialog().open(request(c.mode, c.maxLength));
        dialog().insert(c.typed);
        EXPECT_EQ(dialog().text(), c.kept);
        dialog().close();
    }
}

TEST_F(TextEntryDialogTest, AKeptKeyboardAnswersEnterAndStaysUntilTheAppsConfirmingClose) {
    TextEntryDialog::Request kept = request(2, 8);
    // With keepOpen set, Enter answers but leaves the dialog up; the app has to close it.
    kept.keepOpen = true;
    dialog().open(kept);
    dialog().insert("5000");
    EXPECT_TRUE(answers.empty()) << "keys alone are not answered";
    EXPECT_TRUE(dialog().handleEvent(key(SDLK_RETURN)));
    EXPECT_TRUE(dialog().isOpen());
    EXPECT_EQ(answers, (std::vector<std::string>{"confirmed 5000"}));
    dialog().insert("0");
    // Answers the text as it stands now, 5000 plus the new 0, and only then reports the close.
    dialog().confirmAndClose();
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_EQ(answers, (std::vector<std::string>{"confirmed 5000", "confirmed 50000", "closed"}));
}

TEST_F(TextEntryDialogTest, ATradePasswordBoxAnswersEveryKeyOnce) {
    TextEntryDialog::Request digits = request(2, 6, true);
    digits.keepOpen = true;
    // Each change of the text is answered at once, deletions included.
    digits.answerEveryKey = true;
    dialog().open(digits);
    EXPECT_TRUE(dialog().handleEvent(textEvent(SDL_TEXTINPUT, "1")));
    EXPECT_TRUE(dialog().handleEvent(textEvent(SDL_TEXTINPUT, "2")));
    EXPECT_TRUE(dialog().handleEvent(key(SDLK_BACKSPACE)));
    EXPECT_TRUE(dialog().handleEvent(key(SDLK_RETURN)));
    EXPECT_TRUE(dialog().isOpen());
    // Three answers for four keys: 1, 12, and 1 again after Backspace. Enter changes nothing, so
    // it is taken without repeating the last answer.
    EXPECT_EQ(answers, (std::vector<std::string>{"confirmed 1", "confirmed 12", "confirmed 1"}));
}

TEST_F(TextEntryDialogTest, EnterConfirmsEscClosesAndTheAppsCloseIsSilent) {
    dialog().open(request());
    EXPECT_TRUE(dialog().handleEvent(textEvent(SDL_TEXTINPUT, "abc")));
    EXPECT_TRUE(dialog().handleEvent(key(SDLK_BACKSPACE)));
    EXPECT_TRUE(dialog().handleEvent(key(SDLK_RETURN)));
    EXPECT_FALSE(dialog().isOpen());
    // Without keepOpen, Enter confirms first and closes second, so the app has the text before it
    // hears of the close.
    EXPECT_EQ(answers, (std::vector<std::string>{"confirmed ab", "closed"}));

    answers.clear();
    dialog().open(request());
    EXPECT_TRUE(dialog().handleEvent(key(SDLK_ESCAPE)));
    // Esc gives up the text: a close is reported, but no confirmation.
    EXPECT_EQ(answers, std::vector<std::string>{"closed"});

    answers.clear();
    dialog().open(request());
    // A close by the app itself calls neither callback, which also lets TearDown and the loops
    // close the dialog without adding answers.
    dialog().close();
    EXPECT_TRUE(answers.empty());
    // Closed, it takes nothing and the window's keys go to the app again.
    EXPECT_FALSE(dialog().handleEvent(key(SDLK_ESCAPE)));
}

// Events played in order on a dialog that starts with 138, and the text left at the end.
struct EditingCase {
    std::string name;
    std::vector<SDL_Event> events;
    std::string kept;
};

TEST_F(TextEntryDialogTest, ControlKeysSelectEverythingAndClear) {
    const SDL_Keymod ctrl = KMOD_LCTRL;
    // After Ctrl+A the next input replaces the whole text. An arrow drops the selection with the
    // caret at the end, so 9 is appended and gives 1389. Letters arrive through text events only:
    // the plain A key-down adds nothing, so the result is 138a and not 138aa.
    const std::vector<EditingCase> cases{
        {"Ctrl+A then typing replaces the text", {key(SDLK_a, ctrl), textEvent(SDL_TEXTINPUT, "9")}, "9"},
        {"Ctrl+A then Backspace clears it", {key(SDLK_a, ctrl), key(SDLK_BACKSPACE)}, ""},
        {"Ctrl+Backspace clears it", {key(SDLK_BACKSPACE, ctrl)}, ""},
        {"Backspace alone takes one character", {key(SDLK_BACKSPACE)}, "13"},
        {"an arrow ends the selection",
         {key(SDLK_a, ctrl), key(SDLK_RIGHT), textEvent(SDL_TEXTINPUT, "9")},
         "1389"},
        {"A without Ctrl is typed", {textEvent(SDL_TEXTINPUT, "a"), key(SDLK_a)}, "138a"},
    };
    for (const EditingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEntryDialog::Request r = request();
        r.text = "138";
        dialog().open(r);
        for (const SDL_Event& event : c.events)
            EXPECT_TRUE(dialog().handleEvent(event));
        EXPECT_EQ(dialog().text(), c.kept);
        dialog().close();
    }
}

TEST_F(TextEntryDialogTest, TheBarShowsTheLimitAndItsButtonsConfirmOrCancel) {
    dialog().open(request(3, 11));
    dialog().insert("138");
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->expectText("已输入 3 / 最多 11 个字").ok());
    ASSERT_TRUE(driver->tapText("确定").ok());
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_EQ(answers, (std::vector<std::string>{"confirmed 138", "closed"}));

    answers.clear();
    TextEntryDialog::Request kept = request(2, 8);
    kept.keepOpen = true;
    dialog().open(kept);
    dialog().insert("500");
    driver->pumpFrames(1);
    // The confirm button obeys keepOpen just as Enter does: it answers and the dialog stays.
    ASSERT_TRUE(driver->tapText("确定").ok()) << "a kept keyboard's bar takes its own taps";
    EXPECT_TRUE(dialog().isOpen());
    // Cancel closes even a kept dialog and does not confirm, so 500 appears once in the answers.
    ASSERT_TRUE(driver->tapText("取消").ok());
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_EQ(answers, (std::vector<std::string>{"confirmed 500", "closed"}));
}

TEST_F(TextEntryDialogTest, InputMethodTextShowsWhileComposedAndCountsWhenCommitted) {
    dialog().open(request());
    // Text still being composed is shown but kept apart from text(), so it cannot be confirmed by
    // accident.
    dialog().handleEvent(textEvent(SDL_TEXTEDITING, "zhang"));
    EXPECT_EQ(dialog().shownText(), "zhang");
    EXPECT_EQ(dialog().text(), "");
    // Enter picks the candidate, not the dialog's confirm.
    dialog().handleEvent(key(SDLK_RETURN));
    EXPECT_TRUE(dialog().isOpen());
    dialog().handleEvent(textEvent(SDL_TEXTINPUT, "张"));
    EXPECT_EQ(dialog().text(), "张");
    EXPECT_EQ(dialog().shownText(), "张");
}

TEST_F(TextEntryDialogTest, PasswordsAreMaskedAndClearEmptiesTheText) {
    dialog().open(request(6, 20, true));
    dialog().insert("密码ab");
    // One star per character, not per byte: two Chinese characters and two letters make four.
    EXPECT_EQ(dialog().shownText(), "****");
    EXPECT_TRUE(driver->hasText("****"));
    EXPECT_FALSE(driver->hasText("密码ab"));
    dialog().clear();
    EXPECT_EQ(dialog().text(), "");
    // With the text empty again, the placeholder comes back.
    EXPECT_TRUE(driver->hasText("输入您的手机号"));
}

TEST_F(TextEntryDialogTest, TheBoxCoversTheFieldsRectangle) {
    TextEntryDialog::Request r = request();
    r.text = "138";
    dialog().open(r);
    ASSERT_NE(dialog().box(), nullptr);
    const engine::Rect box = testing_support::worldRect(*dialog().box());
    // The request counts from the window's top; the scene from its bottom.
    EXPECT_NEAR(box.midX(), 100 + 180, 0.5);
    // The middle lies 300 + 42.5 below the top of a 960 high window, which is 617.5 above the
    // scene's bottom.
    EXPECT_NEAR(box.midY(), 960 - 300 - 42.5, 0.5);
    EXPECT_GE(box.size.width, 360);
    EXPECT_TRUE(driver->hasText("138"));
    EXPECT_FALSE(driver->hasText("输入您的手机号"));
}

TEST_F(TextEntryDialogTest, AClickOutsideClosesOneInsideDoesNot) {
    dialog().open(request());
    // 342 is 300 plus half the box's height, so this tap lands in its middle; the next one, 100
    // above the bottom, lies well below the box.
    ASSERT_TRUE(driver->tap({280, 960 - 342}).ok());
    EXPECT_TRUE(dialog().isOpen());
    ASSERT_TRUE(driver->tap({270, 100}).ok());
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_EQ(answers, std::vector<std::string>{"closed"});
}

TEST_F(TextEntryDialogTest, AnAnswerThatOpensTheNextDialogKeepsIt) {
    // The answer opens a new dialog from inside confirm(). The close that normally follows a
    // confirmation must then neither shut the new dialog nor be reported.
    dialog().setAnswers(
        {[](const std::string&) { dialog().open(request()); }, [this] { answers.push_back("closed"); }});
    dialog().open(request());
    dialog().confirm();
    EXPECT_TRUE(dialog().isOpen());
    EXPECT_TRUE(answers.empty());
}

TEST_F(TextEntryDialogTest, ScriptsTypeIntoTheOpenDialog) {
    testing_support::DriverSettings settings = testing_support::settingsForTest({540, 960});
    // typeAndConfirm returns the reason for a failure, or an empty string when the text was
    // entered; the driver expects that as an Outcome.
    settings.typeText = [](const std::string& text) {
        const std::string why = TextEntryDialog::shared().typeAndConfirm(text);
        return why.empty() ? testing_support::Outcome::success() : testing_support::Outcome::failure(why);
    };
    // The driver from SetUp lacks the typeText hook, so it is destroyed and a new one is built
    // from the changed settings. The dialog's callbacks are not touched by this.
    driver.reset();
    driver = std::make_unique<testing_support::AppDriver>(settings);
    ASSERT_TRUE(driver->show(engine::Scene::create({540, 960})));

    const ParsedScript parsed = parseScript("type 13812345678\n");
    ASSERT_TRUE(parsed.error.empty());
    const testing_support::Outcome closed = runScript(parsed.steps, *driver);
    EXPECT_FALSE(closed);
    EXPECT_NE(closed.message().find("no text-entry dialog is open"), std::string::npos) << closed.message();

    dialog().open(request(2, 11));
    ASSERT_TRUE(runScript(parsed.steps, *driver)) << "typing into the open dialog";
    EXPECT_EQ(answers, (std::vector<std::string>{"confirmed 13812345678", "closed"}));

    // The digits-only mode refuses all of abc, and the script must fail instead of confirming a
    // text it did not type.
    dialog().open(request(2, 11));
    EXPECT_FALSE(runScript(parseScript("type abc\n").steps, *driver));
}

}  // namespace
}  // namespace host
