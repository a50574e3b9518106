#include <string>
#include <vector>

#include "core/data/GestureDigest.h"
#include "core/screens/settings/ChangePwd.h"
#include "core/screens/settings/ManagePwd.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "tests/screens/settings_fixture.h"
#include "tests/support/RefusedWrites.h"

namespace tolvar::settings_testing {
namespace {

// The first checks the login password before a stored gesture may be changed; the second replaces
// the login password.
constexpr const char* kCheckPath = "/user/check_user_passwd.bl";
constexpr const char* kModPath = "/user/mod_user_passwd.bl";

// The password management screen over the stand-in home, for a signed-in user whose lock is as
// `prepare` leaves it.
class ManagePwdTest : public SettingsTest {
  protected:
    // `prepare` runs between the boot and the push, so the screen is built from the record it
    // leaves. Changes made after this call are not part of the opening state.
    void openManage(const std::function<void()>& prepare) {
        boot({ZKID_MANAGE_PWD});
        prepare();
        screen = open<ManagePwd>(ZKID_MANAGE_PWD);
        ASSERT_NE(screen, nullptr);
        // Pushing the screen was itself noted in `opened`. Clearing the list leaves only what the
        // test's own taps lead to.
        opened.clear();
    }

    // Sets the record in memory only; a test that reads the files saves them itself. The pattern
    // is held as a digest, so tests compare the stored text with a digest and never with the
    // digits.
    static void lockOn() {
        ZKDATA::setMimaOn(true);
        ZKDATA::setMimaStr(makeGestureDigest("01258"));
    }

    // Needs a stored pattern. Without one the same tap goes straight to the set screen, no box
    // opens and the assertion fails.
    void openPasswordBox() {
        tap("修改手势密码");
        ASSERT_NE(main->getMsgBox(), nullptr);
    }

    void confirmPassword(const std::string& password) {
        fillField(main->getMsgBox()->getPwdField(), password);
        tap("确定");
    }

    ManagePwd* screen = nullptr;
};

TEST_F(ManagePwdTest, WithTheLockOffTheChangeRowIsHiddenAndTheSwitchOpensTheSetScreen) {
    openManage([] { signIn(); });
    MoreBtn* change = screen->getRow(ManagePwd::kTagGestureChange);
    MoreBtn* onOff = screen->getRow(ManagePwd::kTagGestureSwitch);
    EXPECT_FALSE(change->isVisible());
    EXPECT_FALSE(onOff->getSwitch()->isOn());
    tap("开启手势密码");
    settle();
    EXPECT_TRUE(onOff->getSwitch()->isOn());
    // The lock counts as on as soon as the set screen is asked for, before a pattern exists.
    // Leaving that screen without drawing one is covered by
    // ARevealAfterTheSetScreenLeftWithoutAPatternShowsTheLockOff.
    EXPECT_TRUE(ZKDATA::isMimaOn());
    EXPECT_EQ(onOff->getTitleLabel()->getString(), "关闭手势密码");
    EXPECT_TRUE(change->isVisible());
    // Comparing the whole list shows that the set screen was asked for exactly once and that
    // nothing else was opened.
    EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_MIMA_SET});
}

TEST_F(ManagePwdTest, ATapOnTheSwitchItselfFlipsItAsTheRowDoes) {
    openManage([] { signIn(); });
    // The switch lies inside a row that can be tapped as well. One touch must flip the lock once;
    // handled by both, it would end up off again.
    tapNode(screen->getRow(ManagePwd::kTagGestureSwitch)->getSwitch());
    settle();
    EXPECT_TRUE(ZKDATA::isMimaOn());
    EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_MIMA_SET});
}

TEST_F(ManagePwdTest, SwitchingTheLockOffForgetsThePatternOnDiskAtOnce) {
    openManage([] {
        signIn();
        lockOn();
        // Both files say "on" before the tap, so the "off" read from them below must have been
        // written by it.
        ZKDATA::saveMimaInfo();
        ZKDATA::saveUserInfo();
    });
    MoreBtn* change = screen->getRow(ManagePwd::kTagGestureChange);
    EXPECT_TRUE(change->isVisible());
    EXPECT_TRUE(screen->getRow(ManagePwd::kTagGestureSwitch)->getSwitch()->isOn());
    tap("关闭手势密码");
    settle();
    EXPECT_FALSE(ZKDATA::isMimaOn());
    EXPECT_EQ(ZKDATA::getMimaStr(), "");
    EXPECT_FALSE(change->isVisible());
    EXPECT_TRUE(driver->hasText("开启手势密码"));
    EXPECT_TRUE(opened.empty());

    // This file holds one map for each mobile number. Switching off keeps the user's entry and
    // changes the values in it.
    const engine::ValueMap file = engine::Files::shared().readValueMap(ZKDATA::getMimaFilePath());
    ASSERT_EQ(file.count(kMobileNo), 1u);
    EXPECT_FALSE(file.at(kMobileNo).asMap().at("mimaOn").asBool());
    // A new store on the same path reads what is on disk, where the shared one could answer from
    // memory.
    engine::SettingsStore written;
    written.setFilePath(engine::SettingsStore::shared().filePath());
    // The fallbacks are the opposite of what is expected, so a key missing from the file fails the
    // check instead of passing it.
    EXPECT_FALSE(written.getBool("mimaOn", true));
    EXPECT_EQ(written.getString("mimaStr", "none"), "");
}

TEST_F(ManagePwdTest, ALockThatCannotBeSwitchedOffOnDiskStaysOnWithAToast) {
    const std::string digest = makeGestureDigest("01258");
    // Either write alone refused leaves the other file disagreeing unless it is put back.
    const std::vector<std::vector<std::string>> refusals = {
        {"MimaFile.xml"}, {"settings.xml"}, {"MimaFile.xml", "settings.xml"}};
    for (const auto& refused : refusals) {
        SCOPED_TRACE(::testing::PrintToString(refused));
        openManage([&digest] {
            signIn();
            ZKDATA::setMimaOn(true);
            ZKDATA::setMimaStr(digest);
            ZKDATA::saveMimaInfo();
            ZKDATA::saveUserInfo();
        });
        {
            // Writes to the named files are refused for as long as this object lives. The block
            // ends before the files are read back and before the second tap, which needs working
            // writes.
            testing_support::RefusedWrites full(refused);
            tap("关闭手势密码");
            settle();
        }
        MoreBtn* onOff = screen->getRow(ManagePwd::kTagGestureSwitch);
        EXPECT_TRUE(onOff->getSwitch()->isOn());
        EXPECT_EQ(onOff->getTitleLabel()->getString(), "关闭手势密码");
        EXPECT_TRUE(screen->getRow(ManagePwd::kTagGestureChange)->isVisible());
        EXPECT_TRUE(driver->hasText("保存失败，请检查存储空间后重试"));
        EXPECT_TRUE(ZKDATA::isMimaOn());
        EXPECT_EQ(ZKDATA::getMimaStr(), digest);

        // Record and files must agree again: on, with the same digest. This includes the case
        // where one file took the write and had to be restored.
        const engine::ValueMap file = engine::Files::shared().readValueMap(ZKDATA::getMimaFilePath());
        ASSERT_EQ(file.count(kMobileNo), 1u);
        EXPECT_TRUE(file.at(kMobileNo).asMap().at("mimaOn").asBool());
        EXPECT_EQ(file.at(kMobileNo).asMap().at("mimaStr").asString(), digest);
        engine::SettingsStore written;
        written.setFilePath(engine::SettingsStore::shared().filePath());
        EXPECT_TRUE(written.getBool("mimaOn", false));
        EXPECT_EQ(written.getString("mimaStr", ""), digest);

        // Once the disk takes writes again the same tap switches it off.
        driver->pump(2.1);
        tap("关闭手势密码");
        settle();
        EXPECT_FALSE(ZKDATA::isMimaOn());
        EXPECT_FALSE(onOff->getSwitch()->isOn());
        // gtest calls SetUp and TearDown once for a whole test, so a loop that needs a fresh app
        // for each case calls them itself. They have to run in this order, and the last SetUp
        // leaves a whole fixture for gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(ManagePwdTest, ChangingTheGestureWithoutAStoredPatternAsksNoPassword) {
    openManage([] {
        signIn();
        // Only the flag is set, so the lock is on with no pattern behind it and there is nothing
        // for a password to protect.
        ZKDATA::setMimaOn(true);
    });
    tap("修改手势密码");
    settle();
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_MIMA_SET});
}

TEST_F(ManagePwdTest, TheLoginPasswordBoxCancelsChecksAndSends) {
    openManage([] {
        signIn();
        lockOn();
    });
    openPasswordBox();
    EXPECT_TRUE(driver->hasText("请输入登陆密码"));
    // The box names the account by its masked number: 13812345678 keeps the first three and last
    // four digits, with four stars between them.
    EXPECT_EQ(msgBoxText(), "138****5678");
    tap("取消");
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_TRUE(driver->requests().empty());

    openPasswordBox();
    // Five characters are one short of the 6 to 20 allowed, so the app refuses them itself and
    // sends nothing. "abc123" below is just long enough.
    confirmPassword("abc12");
    EXPECT_TRUE(driver->hasText("请输入6-20位字母、数字和符号"));
    EXPECT_TRUE(driver->requests().empty());
    // Lets the toast run out before the box is opened again.
    driver->pump(2.1);

    openPasswordBox();
    confirmPassword("abc123");
    const auto sent = pending(kCheckPath);
    EXPECT_EQ(sent.parameter("userName"), kUserNm);
    EXPECT_EQ(sent.parameter("mobileNo"), kMobileNo);
    EXPECT_EQ(sent.parameter("userPw"), "abc123");
    answer(kCheckPath, statusBody("pw_success", "密码正确"));
    settle();
    EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_MIMA_SET});
}

TEST_F(ManagePwdTest, ARefusedLoginPasswordKeepsTheGestureAndALockIsExplained) {
    struct Case {
        const char* name;
        const char* body;
        const char* shown;
    };
    // A pw_fail without lockMinutes gets the screen's own wording, whatever the service said. With
    // lockMinutes, or with the other status used here, the service's message is shown because it
    // tells how long to wait. If that message is empty, the screen's own wording is used again.
    const Case cases[] = {
        {"a mistyped password", R"({"statusCode":"pw_fail","statusMessage":"手机号或登录密码错误"})",
         "请输入正确的登录密码"},
        {"the lock, with the minutes it has left",
         R"({"statusCode":"pw_fail","statusMessage":"密码错误次数过多，请12分钟后再试","lockMinutes":"12"})",
         "密码错误次数过多，请12分钟后再试"},
        {"the lock of a service that names it by a word of its own",
         R"({"statusCode":"pw_locked","statusMessage":"密码错误次数过多，请15分钟后再试"})",
         "密码错误次数过多，请15分钟后再试"},
        {"a lock without words", R"({"statusCode":"pw_fail","statusMessage":"","lockMinutes":"12"})",
         "请输入正确的登录密码"},
    };
    const std::string digest = makeGestureDigest("01258");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openManage([&digest] {
            signIn();
            ZKDATA::setMimaOn(true);
            ZKDATA::setMimaStr(digest);
        });
        openPasswordBox();
        confirmPassword("wrong-pass");
        answer(kCheckPath, c.body);
        EXPECT_EQ(msgBoxText(), c.shown);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(ZKDATA::getMimaStr(), digest);
        EXPECT_TRUE(ZKDATA::isMimaOn());
        TearDown();
        SetUp();
    }
}

TEST_F(ManagePwdTest, EachRowLeadsToItsScreen) {
    struct Case {
        const char* name;
        const char* row;
        bool signedIn;
        const char* idCard;
        ZKID opens;
    };
    // The trade password row depends on the identity number: with none recorded it leads to the
    // identity card screen, otherwise to the SMS check. Signed out, the rows tried here lead to
    // the sign-in.
    const Case cases[] = {
        {"login password", "登录密码", true, "", ZKID_CHANGE_PWD},
        {"trade password without identity", "交易密码", true, "", ZKID_ID_CARD},
        {"trade password", "交易密码", true, "110101199001011237", ZKID_TP_SMS_VERIFY},
        {"signed out, login password", "登录密码", false, "", ZKID_SIGN_PHONE},
        {"signed out, switch", "开启手势密码", false, "", ZKID_SIGN_PHONE},
    };
    // The screen is opened once, with nobody signed in, and the user changes between taps. The
    // rows must therefore consult the record when tapped and not when the screen was built.
    openManage([] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedIn) {
            signIn();
        } else {
            app_testing::forgetUser();
        }
        ZKDATA::setIdCardNo(c.idCard);
        opened.clear();
        tap(c.row);
        settle();
        EXPECT_EQ(openedIds(), std::vector<ZKID>{c.opens});
        // Matters for the signed-out switch: its tap must lead to the sign-in without turning the
        // lock on.
        EXPECT_FALSE(ZKDATA::isMimaOn());
        main->popLayer(engine::Value::null(), true);
        settle();
        // Stops the test if the way back failed, since the following cases would tap on the wrong
        // screen.
        ASSERT_EQ(main->getCurLayerID(), ZKID_MANAGE_PWD);
    }
}

TEST_F(ManagePwdTest, ARevealAfterTheSetScreenLeftWithoutAPatternShowsTheLockOff) {
    openManage([] { signIn(); });
    tap("开启手势密码");
    settle();
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_SET);
    // The set screen's way out switches the lock off again.
    ZKDATA::setMimaOn(false);
    // The record was changed while this screen was covered. The switch, its title and the change
    // row can be right afterwards only if they are read again on reveal.
    main->popLayer(engine::Value::null(), true);
    settle();
    MoreBtn* onOff = screen->getRow(ManagePwd::kTagGestureSwitch);
    EXPECT_FALSE(onOff->getSwitch()->isOn());
    EXPECT_EQ(onOff->getTitleLabel()->getString(), "开启手势密码");
    EXPECT_FALSE(screen->getRow(ManagePwd::kTagGestureChange)->isVisible());
}

TEST_F(ManagePwdTest, AnOpenTradePasswordPopupKeepsItsKeyboardAcrossTheScreen) {
    openManage([] { signIn(); });
    // Covered by another screen while a trade-password popup is up, then revealed.
    main->pushLayer(ZKID_CHANGE_PWD, engine::Value::null(), false);
    settle();
    ASSERT_NE(main->showTPPopup(TPKIND_CURRENT, "", ""), nullptr);
    driver->pumpFrames(2);
    // Counted after the popup has opened its own dialog, so the differences below come from the
    // change of screens alone.
    const std::size_t opens = host->callsOf("showCustomEditTextDialog").size();
    const std::size_t closes = host->callsOf("closeCustomEditTextDialog").size();
    main->popLayer(engine::Value::null(), true);
    settle();
    ASSERT_EQ(main->getCurLayerID(), ZKID_MANAGE_PWD);
    // Revealing the screen opens the popup's keyboard exactly once more. For the covering further
    // down at least one close is asked for, without fixing how many.
    EXPECT_EQ(host->callsOf("showCustomEditTextDialog").size(), opens + 1);
    main->pushLayer(ZKID_CHANGE_PWD, engine::Value::null(), false);
    settle();
    EXPECT_GT(host->callsOf("closeCustomEditTextDialog").size(), closes);
    main->removeTPPopup();
}

// The change of the login password over the stand-in home.
class ChangePwdTest : public SettingsTest {
  protected:
    // The app is booted anew for each test. If the assertion at the end fails, gtest skips the
    // test body, so the tests can use `screen` without checking it.
    void SetUp() override {
        SettingsTest::SetUp();
        boot({ZKID_CHANGE_PWD});
        signIn();
        screen = open<ChangePwd>(ZKID_CHANGE_PWD);
        ASSERT_NE(screen, nullptr);
    }

    // Puts the text straight into the fields without going through the dialog;
    // TypedPasswordsAreSentAndSuccessGoesBackLeavingTheRecord takes the way through taps and
    // typing.
    void fillAll(const std::string& oldPw, const std::string& newPw, const std::string& confirmPw) {
        screen->getOldField()->setText(oldPw);
        screen->getNewField()->setText(newPw);
        screen->getConfirmField()->setText(confirmPw);
    }

    ChangePwd* screen = nullptr;
};

TEST_F(ChangePwdTest, TheFirstFailingCheckIsToastedAndNothingIsSent) {
    struct Case {
        const char* oldPw;
        const char* newPw;
        const char* confirmPw;
        const char* toast;
    };
    // "abc12" and "new1" have five and four characters, under the minimum of six. In the rows with
    // an empty new or confirming password the two also differ, so emptiness has to be checked
    // before equality or the wrong toast would show.
    const Case cases[] = {
        {"", "newpass1", "newpass1", "原密码不能为空"},
        {"abc12", "newpass1", "newpass1", "请输入6-20位字母、数字和符号"},
        {"oldpass1", "", "newpass1", "新密码不能为空"},
        {"oldpass1", "new1", "new1", "请输入6-20位字母、数字和符号"},
        {"oldpass1", "newpass1", "", "确认密码不能为空"},
        {"oldpass1", "newpass1", "newpass2", "请输入的新密码和确认新密码保持一致"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        fillAll(c.oldPw, c.newPw, c.confirmPw);
        tap("修改");
        EXPECT_TRUE(driver->hasText(c.toast)) << ::testing::PrintToString(driver->visibleTexts());
        EXPECT_TRUE(driver->requests().empty());
        // The previous toast has to be gone, so that a text found in the next round belongs to
        // that round.
        driver->pump(2.1);
    }
}

TEST_F(ChangePwdTest, TypedPasswordsAreSentAndSuccessGoesBackLeavingTheRecord) {
    EXPECT_TRUE(driver->hasText("输入您的原登录密码"));
    EXPECT_TRUE(driver->hasText("6-20位字母、数字和符号"));
    EXPECT_TRUE(driver->hasText("再次输入您的新密码"));
    fillField(screen->getOldField(), "oldpass1");
    fillField(screen->getNewField(), "newpass1");
    fillField(screen->getConfirmField(), "newpass1");
    tap("修改");
    const auto sent = pending(kModPath);
    EXPECT_EQ(sent.parameter("mobileNo"), kMobileNo);
    EXPECT_EQ(sent.parameter("oldPw"), "oldpass1");
    EXPECT_EQ(sent.parameter("newPw"), "newpass1");
    // This request names the user by mobile number alone, unlike the password check of the
    // management screen, which carries userName too.
    EXPECT_EQ(sent.parameters.count("userName"), 0u);
    answer(kModPath, statusBody("mod_success", "密码修改成功"));
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(main->getMsgBox(), nullptr);
    EXPECT_EQ(ZKDATA::getMobileNo(), kMobileNo);
    EXPECT_EQ(ZKDATA::getUserNm(), kUserNm);
}

TEST_F(ChangePwdTest, ARefusedOldPasswordShowsTheServicesMessageAndKeepsTheFields) {
    fillAll("wrongpass", "newpass1", "newpass1");
    tap("修改");
    answer(kModPath, statusBody("pw_fail", "原登录密码错误"));
    EXPECT_EQ(msgBoxText(), "原登录密码错误");
    tap("关闭");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_CHANGE_PWD);
    // The fields keep their text once the box is closed, so the user can correct the old password
    // without typing the new one again.
    EXPECT_EQ(screen->getOldField()->getText(), "wrongpass");
    EXPECT_EQ(screen->getNewField()->getText(), "newpass1");
}

}  // namespace
}  // namespace tolvar::settings_testing
