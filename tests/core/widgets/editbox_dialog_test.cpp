/*
 * Drives edit box fields through the host's text dialog and back. A tap on a field sends the host
 * one request with the field's text, geometry and settings; the recording host then plays the user
 * by typing, moving or dismissing, or a test calls the native answer functions itself. Those
 * functions name no field, so an answer belongs to the field opened last and is dropped once that
 * field is gone. Each test must start the screen and add its field before the first tap.
 */
#include <string>
#include <vector>

#include "core/bridge/EditTextDialog.h"
#include "tests/core/widgets/editbox_fixture.h"

namespace tolvar::widget_testing {
namespace {

class EditBoxDialog : public EditBoxTest {
  protected:
    // Taps the middle of the field as a finger would.
    void tapField(const JQEditBox& field) { ASSERT_TRUE(driver->tap(centreOf(field)).ok()); }

    // Keeps just the requests to open a dialog, so other calls to the host do not disturb the
    // count.
    std::vector<RecordingHost::Call> dialogCalls() { return host->callsOf("showCustomEditTextDialog"); }
};

// One window size, the place of the field in it and the strings the host must then receive. The
// last geometry entry serves for both the text and the placeholder size.
struct WindowCase {
    engine::Size window;
    engine::Vec2 fieldPosition;         // design pixels, bottom-left corner
    std::vector<std::string> geometry;  // x, y, width, height, font sizes as sent
};

class EditBoxDialogGeometry : public EditBoxDialog, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EditBoxDialogGeometry, ATapSendsTheTwentyThreeArgumentsInOrder) {
    const WindowCase& c = GetParam();
    start(c.window);
    // SCALE follows the window, so it may be read only after start(): 100 design pixels become 100
    // at a width of 1080 and 50 at 540.
    JQEditBox* field = addField(EDIT_MOBILE, {c.fieldPosition.x * SCALE, c.fieldPosition.y * SCALE});
    ASSERT_NE(field, nullptr);
    field->setText("13812345678");
    tapField(*field);

    const std::vector<RecordingHost::Call> calls = dialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<std::string>& g = c.geometry;
    // The arguments are positional and compared as exact strings: text, placeholder, corner and
    // size, then colour and font size of the text, the same four for the placeholder, and last the
    // whole-number settings. Floats carry six decimals and integers none, so a change of type or
    // order on the sending side fails here even when the values agree.
    const std::vector<std::string> expected{"13812345678",
                                            "输入您的手机号",
                                            g[0],
                                            g[1],
                                            g[2],
                                            g[3],
                                            "50.000000",
                                            "50.000000",
                                            "50.000000",
                                            g[4],
                                            "200.000000",
                                            "200.000000",
                                            "200.000000",
                                            g[4],
                                            "3",
                                            "4",
                                            "0",
                                            "2",
                                            "1",
                                            "0",
                                            "0",
                                            "11",
                                            "0"};
    EXPECT_EQ(calls[0].args, expected);
    EXPECT_NE(host->openTextDialog(), nullptr);
}

// With a field 170 high whose lower edge is at 500, y is 1920 - 500 - 170 = 1250. In the half-size
// window the same sum is 960 - 250 - 85 = 625, and the font shrinks from 48 to 24.
INSTANTIATE_TEST_SUITE_P(
    Windows, EditBoxDialogGeometry,
    ::testing::Values(
        // The corner counts from the window's top; the size is the field's own.
        WindowCase{
            {1080, 1920}, {100, 500}, {"100.000000", "1250.000000", "720.000000", "170.000000", "48.000000"}},
        WindowCase{
            {540, 960}, {100, 500}, {"50.000000", "625.000000", "360.000000", "85.000000", "24.000000"}}));

TEST_F(EditBoxDialog, TheCallerSettingsTravelWithTheRequest) {
    start();
    JQEditBox* field = addField(EDIT_BUY_AMOUNT, {100, 500});
    ASSERT_NE(field, nullptr);
    // All settings precede the tap because the request checked below is the one that tap sends.
    // The flags go out as 0 or 1.
    field->setOrgMoveY(static_cast<int>(SCALE * 50));
    field->setAlwaysShowKeyboard(true);
    field->setISTPFlag(true);
    field->setClearButtonVisible(false);
    field->setText("2000");
    tapField(*field);

    const EditTextDialogRequest* open = host->openTextDialog();
    ASSERT_NE(open, nullptr);
    // The committed text goes out, never the shown suffix.
    EXPECT_EQ(open->text, "2000");
    EXPECT_EQ(open->placeHolder, "请输入买入金额");
    EXPECT_EQ(open->inputMode, JQEditBox::INPUT_NUMERIC);
    EXPECT_EQ(open->hAlignment, JQEditBox::ALIGN_LEFT);
    EXPECT_EQ(open->clearButtonVisible, 0);
    EXPECT_EQ(open->orgMoveY, 50);
    EXPECT_EQ(open->alwaysShowKeyboard, 1);
    EXPECT_EQ(open->tradePasswordFlag, 1);
    // No setter gave this limit; it comes with the field's kind.
    EXPECT_EQ(open->maxLength, 8);
}

TEST_F(EditBoxDialog, OpeningLogsWhereAndHowTheDialogDraws) {
    start();
    JQEditBox* field = addField(EDIT_SMS_CODE, {100, 500});
    ASSERT_NE(field, nullptr);
    tapField(*field);
    // The wording and the six decimals are part of the check, so a reworded log line breaks this
    // test.
    EXPECT_TRUE(logged("X-100.000000, Y-1250.000000, W-720.000000, H-170.000000"));
    EXPECT_TRUE(logged("TColor r-50.000000, g-50.000000, b-50.000000, Size-48.000000"));
    EXPECT_TRUE(logged("HColor r-200.000000, g-200.000000, b-200.000000, Size-48.000000"));
}

TEST_F(EditBoxDialog, TheDelegateHearsEachStepInOrder) {
    start();
    RecordingDelegate delegate;
    JQEditBox* field = addField(EDIT_MOBILE, {100, 500});
    ASSERT_NE(field, nullptr);
    field->setDelegate(&delegate);

    tapField(*field);
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"begin", "show 0.200000 0.000000"}));
    // Emptied so that the next comparison holds only what the move and the answer cause.
    delegate.heard.clear();

    // The move has to come before the typing, since the typed answer also ends the dialog.
    ASSERT_TRUE(host->moveDialog(120.5f));
    EXPECT_TRUE(logged("120.500000"));
    ASSERT_EQ(host->typeIntoDialog("13812345678"), "");
    EXPECT_EQ(field->getText(), "13812345678");
    EXPECT_EQ(field->getDisplayedText(), "13812345678");
    // One confirmed answer yields four calls after the move: the change with the whole text, end,
    // return and finally hide.
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"move 120.500000", "changed 13812345678", "end",
                                                        "return", "hide 0.200000 0.000000"}));
    EXPECT_EQ(host->openTextDialog(), nullptr);
}

TEST_F(EditBoxDialog, ClosingWithoutConfirmingKeepsTheOldText) {
    start();
    RecordingDelegate delegate;
    JQEditBox* field = addField(EDIT_LOGIN_PWD, {100, 500});
    ASSERT_NE(field, nullptr);
    field->setText("secret1");
    field->setDelegate(&delegate);
    tapField(*field);
    delegate.heard.clear();

    ASSERT_TRUE(host->dismissDialog());
    EXPECT_EQ(field->getText(), "secret1");
    // Hide alone, with no changed, end or return, is how a delegate can tell a dismissal from a
    // confirmed answer.
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"hide 0.200000 0.000000"}));
}

TEST_F(EditBoxDialog, WithoutADelegateTheTextStillArrives) {
    // No delegate is set here, so both the move and the answer must cope with its absence.
    start();
    JQEditBox* field = addField(EDIT_SHARE_CODE, {100, 500});
    ASSERT_NE(field, nullptr);
    tapField(*field);
    ASSERT_TRUE(host->moveDialog(30));
    ASSERT_EQ(host->typeIntoDialog("123456"), "");
    EXPECT_EQ(field->getText(), "123456");
    EXPECT_EQ(field->checkValidation(), "");
}

TEST_F(EditBoxDialog, AnAbsentOrEmptyAnswerIsTheEmptyText) {
    start();
    JQEditBox* field = addField(EDIT_MOBILE, {100, 500});
    ASSERT_NE(field, nullptr);
    for (const char* bytes : {static_cast<const char*>(nullptr), ""}) {
        // Filling the field and opening the dialog anew in each round makes sure the empty text
        // comes from that round's answer. The native function is called directly because a null
        // pointer has to be passed.
        field->setText("13812345678");
        tapField(*field);
        nativeSetEditTextDialogResult(bytes, 0);
        EXPECT_EQ(field->getText(), "");
        EXPECT_TRUE(field->isShowingPlaceHolder());
    }
}

TEST_F(EditBoxDialog, TheLastFieldOpenedHearsTheAnswer) {
    start();
    JQEditBox* first = addField(EDIT_MOBILE, {100, 1200});
    JQEditBox* second = addField(EDIT_LOGIN_PWD, {100, 500});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    tapField(*first);
    // The second dialog opens while the first is still unanswered, and the first field gets
    // nothing, not even an empty answer later.
    tapField(*second);
    ASSERT_EQ(host->typeIntoDialog("abcdef"), "");
    EXPECT_EQ(first->getText(), "");
    EXPECT_EQ(second->getText(), "abcdef");
}

TEST_F(EditBoxDialog, AnswersForAFieldThatIsGoneGoNowhere) {
    start();
    JQEditBox* field = addField(EDIT_MOBILE, {100, 500});
    ASSERT_NE(field, nullptr);
    tapField(*field);
    // The field may be destroyed from here on, so the pointer must not be used again.
    field->removeFromParent();
    frame();
    // Leaving the scene with an open dialog itself sends a close call; clearing the record
    // afterwards leaves only what the three late answers might cause.
    host->clear();
    nativeSetEditTextDialogResult("13812345678", 11);
    nativeEditTextMoveResult(10);
    nativeEditTextCloseResult();
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(EditBoxDialog, ATouchThatLeavesTheFieldOpensNothing) {
    start();
    JQEditBox* field = addField(EDIT_MOBILE, {100, 500});
    ASSERT_NE(field, nullptr);
    // The touch begins inside the field, which spans y 500 to 670, and ends at 1800, so the
    // release is well outside it.
    ASSERT_TRUE(driver->drag(centreOf(*field), {centreOf(*field).x, 1800}, 0.2).ok());
    EXPECT_TRUE(dialogCalls().empty());
}

TEST_F(EditBoxDialog, CloseAndClearGoToTheHost) {
    start();
    JQEditBox* field = addField(EDIT_TRADE_PWD, {100, 500});
    ASSERT_NE(field, nullptr);
    tapField(*field);
    field->clearEditBox();
    // The argument is handed on to the host as it is, whereas a field leaving the scene sends 0.
    field->closeKeyboard(1);
    EXPECT_EQ(host->callsOf("clearCustomEditTextDialog").size(), 1u);
    ASSERT_EQ(host->callsOf("closeCustomEditTextDialog").size(), 1u);
    EXPECT_EQ(host->callsOf("closeCustomEditTextDialog")[0].args, std::vector<std::string>{"1"});
    EXPECT_EQ(host->openTextDialog(), nullptr);
}

TEST_F(EditBoxDialog, LeavingTheSceneClosesTheDialogOfThatFieldOnly) {
    start();
    JQEditBox* opened = addField(EDIT_MOBILE, {100, 1200});
    JQEditBox* idle = addField(EDIT_LOGIN_PWD, {100, 500});
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(idle, nullptr);
    tapField(*opened);
    // The idle field goes first while the other's dialog is open: if every departing field sent a
    // close, this would shut a dialog it does not own.
    idle->removeFromParent();
    frame();
    EXPECT_TRUE(host->callsOf("closeCustomEditTextDialog").empty());
    opened->removeFromParent();
    frame();
    ASSERT_EQ(host->callsOf("closeCustomEditTextDialog").size(), 1u);
    EXPECT_EQ(host->callsOf("closeCustomEditTextDialog")[0].args, std::vector<std::string>{"0"});
}

TEST_F(EditBoxDialog, TheDriverTypesThroughTheHostsDialog) {
    startTypingThroughHost();
    JQEditBox* field = addField(EDIT_REAL_NAME, {100, 500});
    ASSERT_NE(field, nullptr);

    // With no dialog open there is nothing to type into, so the driver must refuse; the tap on the
    // placeholder then opens one.
    EXPECT_FALSE(driver->typeText("张三").ok());
    const testing_support::Outcome tapped = driver->tapText("请输入您的真实姓名");
    ASSERT_TRUE(tapped.ok()) << tapped.message();
    ASSERT_TRUE(driver->typeText("张三").ok());
    EXPECT_EQ(field->getText(), "张三");
    EXPECT_TRUE(driver->hasText("张三"));
}

}  // namespace
}  // namespace tolvar::widget_testing
