/*
 * Drives the ZKMore tab through taps and drags in a booted app and checks what the user sees,
 * which screens are asked for and what reaches the host. The tab's tests go through openMore,
 * which boots, fills the user record and only then opens the tab; layers opened after that collect
 * in `opened`. Requests wait until the test answers them, so the states before and after an answer
 * can be told apart. The tests at the end leave the tab out and build single MoreBtn rows in a
 * booted app.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/bridge/testing/RecordingHost.h"
#include "core/screens/settings/ZKMore.h"
#include "tests/screens/settings_fixture.h"

namespace tolvar::settings_testing {
namespace {

constexpr const char* kEmpInfoPath = "/user/getEmpInfo.bl";

class MoreTest : public SettingsTest {
  protected:
    // The tab for the user `prepare` leaves in the record after start-up.
    void openMore(const std::function<void()>& prepare, engine::Size window = {1080, 1920}) {
        boot({ZKID_MORE}, window);
        // The record is filled after the boot and before the tab opens, so that the rows are first
        // drawn from it.
        prepare();
        openMoreTab();
        // Forgets the layers opened on the way here, so that later checks of `opened` see only
        // what the test's own taps asked for.
        opened.clear();
        more = current<ZKMore>();
        ASSERT_NE(more, nullptr);
    }

    // The window y of a row's bottom edge.
    static float bottomOf(const engine::Node* node) { return testing_support::worldRect(*node).minY(); }

    ZKMore* more = nullptr;
};

TEST_F(MoreTest, ASignedInUserSeesTheMaskedNameAndNumberAndTheNameRowTakesNoTaps) {
    openMore([] {
        signIn();
        ZKDATA::setRealNm("王小明");
        ZKDATA::setShareCode("654321");
    });
    // The mask keeps the first character and puts a star for each further one, counted in
    // characters and not in bytes: 王小明 gives 王**, and 李四 in a later test gives 李*.
    EXPECT_TRUE(driver->hasText("王**"));
    EXPECT_TRUE(driver->hasText("138****5678"));
    EXPECT_TRUE(driver->hasText("654321"));
    EXPECT_TRUE(driver->hasText("退出当前账户"));
    EXPECT_FALSE(driver->hasText("未认证"));
    tap("实名认证");
    settle();
    EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(openedIds());
    EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);
}

TEST_F(MoreTest, SignedOutEveryRowButAboutAndTheShareHelpLeadsToRegistration) {
    openMore([] {});
    EXPECT_TRUE(driver->hasText("未认证"));
    EXPECT_TRUE(driver->hasText("未绑定"));
    EXPECT_FALSE(more->getLogoutButton()->isVisible());
    EXPECT_EQ(more->getPanel()->getBottomNode(), more->getAboutRow());
    struct Case {
        const char* row;
        ZKID opens;
    };
    const Case cases[] = {
        {"实名认证", ZKID_SIGN_PHONE}, {"绑定手机号", ZKID_SIGN_PHONE}, {"服务码", ZKID_SIGN_PHONE},
        {"密码管理", ZKID_SIGN_PHONE}, {"分享码", ZKID_SIGN_PHONE},     {"关于我们", ZKID_ABOUT_US},
        {"什么是分享码？", ZKID_WEB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        opened.clear();
        tap(c.row);
        settle();
        EXPECT_EQ(openedIds(), std::vector<ZKID>{c.opens});
        main->popLayer(engine::Value::null(), true);
        settle();
        ASSERT_EQ(main->getCurLayerID(), ZKID_MORE);
    }
}

TEST_F(MoreTest, EachRowOfASignedInUserOpensItsScreen) {
    openMore([] { signIn(); });
    struct Case {
        const char* row;
        ZKID opens;
    };
    // These targets hold while the test sets neither a real name nor an invitation code; other
    // tests show what either changes. The share-code row is not listed because it opens no screen.
    const Case cases[] = {
        {"实名认证", ZKID_ID_CARD},    {"绑定手机号", ZKID_BIND_PHONE}, {"密码管理", ZKID_MANAGE_PWD},
        {"服务码", ZKID_SERVICE_CODE}, {"关于我们", ZKID_ABOUT_US},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        opened.clear();
        tap(c.row);
        settle();
        EXPECT_EQ(openedIds(), std::vector<ZKID>{c.opens});
        main->popLayer(engine::Value::null(), true);
        settle();
        ASSERT_EQ(main->getCurLayerID(), ZKID_MORE);
    }
    opened.clear();
    tap("什么是分享码？");
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_WEB);
    // Key 11 carries the page's title and key 1 its address.
    EXPECT_EQ(opened[0].arg.asIntKeyMap().at(11).asString(), "什么是分享码");
    EXPECT_EQ(opened[0].arg.asIntKeyMap().at(1).asString(),
              std::string(app_testing::kTestWebBase) + "/agreement/shareCodeInfo.html");
}

TEST_F(MoreTest, TheShareCodeRowOpensTheShareMenuOnlyWithACode) {
    openMore([] { signIn(); });
    tap("分享码");
    settle();
    EXPECT_TRUE(host->callsOf("showShareMenu").empty());
    // The code arrives while the tab is already open, so the next tap has to go by the record as
    // it is now, not as it was at opening.
    ZKDATA::setShareCode("654321");
    tap("分享码");
    settle();
    EXPECT_EQ(host->callsOf("showShareMenu").size(), 1u);
    EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(openedIds());
}

TEST_F(MoreTest, AKnownAdviserSitsAboveTheLogoutAndATapDialsThem) {
    openMore([] {
        signIn();
        ZKDATA::setServiceNm("李明");
        ZKDATA::setServiceNum("13900008801");
    });
    EXPECT_TRUE(driver->hasText("我的理财顾问"));
    EXPECT_FALSE(driver->hasText("服务码"));
    EXPECT_TRUE(driver->hasText("李明"));
    EXPECT_TRUE(driver->hasText("13900008801"));
    // Directly above the logout: the row's bottom is 250 S up the panel, the logout's 50 S.
    EXPECT_FLOAT_EQ(bottomOf(more->getServiceRow()) - bottomOf(more->getLogoutButton()), 200);
    // The rows trade three places, 250, 715 and 890 up the panel. The adviser takes 250, which
    // moves the about row from 250 to 715 and the password row from 715 to 890; less the logout's
    // 50 that gives 200, 665 and 840.
    EXPECT_FLOAT_EQ(bottomOf(more->getPasswordRow()) - bottomOf(more->getLogoutButton()), 840);
    EXPECT_FLOAT_EQ(bottomOf(more->getAboutRow()) - bottomOf(more->getLogoutButton()), 665);
    tap("我的理财顾问");
    settle();
    EXPECT_EQ(host->callsOf("callServiceNum"),
              (std::vector<RecordingHost::Call>{{"callServiceNum", {"13900008801"}}}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(MoreTest, WithoutAnAdviserTheRowsKeepTheirPlaces) {
    openMore([] { signIn(); });
    EXPECT_FLOAT_EQ(bottomOf(more->getAboutRow()) - bottomOf(more->getLogoutButton()), 200);
    EXPECT_FLOAT_EQ(bottomOf(more->getPasswordRow()) - bottomOf(more->getLogoutButton()), 665);
    EXPECT_FLOAT_EQ(bottomOf(more->getServiceRow()) - bottomOf(more->getLogoutButton()), 840);
}

TEST_F(MoreTest, AnInvitationCodeWithoutAnAdviserAsksTheServiceAndRedraws) {
    openMore([] {
        signIn();
        // The code alone changes what the service row does: with it and no adviser the tap sends a
        // request, without it the tap opens the service-code screen.
        ZKDATA::setInviteCode("8801");
    });
    tap("服务码");
    const auto sent = pending(kEmpInfoPath);
    EXPECT_EQ(sent.parameter("mobileNo"), kMobileNo);
    EXPECT_EQ(sent.parameter("userName"), kUserNm);
    answer(kEmpInfoPath, R"({"statusCode":"emp_found","empNm":"李明","empPhone":"13900008801"})");
    EXPECT_EQ(ZKDATA::getServiceNm(), "李明");
    EXPECT_EQ(ZKDATA::getServiceNum(), "13900008801");
    EXPECT_TRUE(driver->hasText("我的理财顾问"));
    EXPECT_TRUE(driver->hasText("13900008801"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(MoreTest, AFailedAdviserRequestLeavesTheRowAsItWas) {
    openMore([] {
        signIn();
        ZKDATA::setInviteCode("8801");
    });
    tap("服务码");
    ASSERT_TRUE(driver->answer(kEmpInfoPath, 500, "").ok());
    driver->pumpFrames(2);
    EXPECT_EQ(msgBoxText(), "网络无法连接");
    EXPECT_TRUE(driver->hasText("服务码"));
    EXPECT_EQ(ZKDATA::getServiceNm(), "");
}

TEST_F(MoreTest, LogoutAfterConfirmationClearsTheRecordOnDiskAndShowsTheLogin) {
    openMore([] {
        signIn();
        ZKDATA::setRealNm("王小明");
        ZKDATA::setShareCode("654321");
        // Puts the user on disk first. Without this, the empty fields read back at the end would
        // prove nothing about what the logout wrote.
        ZKDATA::saveUserInfo();
    });
    tap("退出当前账户");
    EXPECT_EQ(msgBoxText(), "是否退出当前账户");
    tap("取消");
    settle();
    EXPECT_TRUE(ZKDATA::isLoginUser());
    EXPECT_EQ(main->getCurLayerID(), ZKID_MORE);

    tap("退出当前账户");
    tap("确认");
    settle();
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    EXPECT_TRUE(main->getLayerStack().empty());
    EXPECT_FALSE(ZKDATA::isLoginUser());
    // What the store holds, read back over a record filled again in memory.
    signIn();
    ZKDATA::setRealNm("王小明");
    // Memory holds the user again here, so the empty fields below can only come from the load. A
    // load that skipped empty or absent entries would leave the old values and fail.
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getMobileNo(), "");
    EXPECT_EQ(ZKDATA::getUserNm(), "");
    EXPECT_EQ(ZKDATA::getRealNm(), "");
    EXPECT_EQ(ZKDATA::getShareCode(), "");
}

TEST_F(MoreTest, ALogoutWhileTheAdviserRequestRunsDropsItsAnswer) {
    openMore([] {
        signIn();
        ZKDATA::setInviteCode("8801");
    });
    tap("服务码");
    pending(kEmpInfoPath);
    // Calls the tab's touch handler directly, so the step does not depend on whether a tap gets
    // through while the request is waiting.
    more->btnTouched(more->getLogoutButton(), engine::TouchPhase::Ended);
    tap("确认");
    settle();
    ASSERT_EQ(main->getCurLayerID(), ZKID_LOGIN);
    // The tab that asked is gone and the record cleared. The late answer must neither write the
    // adviser into it nor change the screen.
    answer(kEmpInfoPath, R"({"statusCode":"emp_found","empNm":"李明","empPhone":"13900008801"})");
    EXPECT_EQ(ZKDATA::getServiceNm(), "");
    EXPECT_EQ(ZKDATA::getServiceNum(), "");
    EXPECT_EQ(main->getCurLayerID(), ZKID_LOGIN);
}

TEST_F(MoreTest, RowsFollowTheRecordWhenTheTabIsRevealed) {
    openMore([] { signIn(); });
    tap("实名认证");
    settle();
    ASSERT_EQ(main->getCurLayerID(), ZKID_ID_CARD);
    // Changed while the identity screen covers the tab, so only a redraw on the way back can show
    // it.
    ZKDATA::setRealNm("李四");
    main->popLayer(engine::Value::null(), true);
    settle();
    EXPECT_TRUE(driver->hasText("李*"));
    EXPECT_FALSE(more->getRealNameRow()->isEnabled());
}

TEST_F(MoreTest, OnATallScreenTheContentFitsAndADragMovesNothing) {
    openMore([] { signIn(); });
    const float y = more->getPanel()->getPositionY();
    // The panel's top touches the top bar: 1920 - 155 - 1535.
    EXPECT_FLOAT_EQ(y, 230);
    // y grows upwards, so this drags 500 up. The logout's bottom already stands at 230 + 50 = 280,
    // above the 215 where a drag up would stop it, so nothing needs bringing into view.
    ASSERT_TRUE(driver->drag({540, 900}, {540, 1400}, 0.3).ok());
    EXPECT_FLOAT_EQ(more->getPanel()->getPositionY(), y);
}

TEST_F(MoreTest, OnAShortScreenTheDragStopsFiftyPointsFromEitherBar) {
    openMore([] { signIn(); }, {1080, 1600});
    // 1600 - 155 - 1535: the real-name row's top is 50 S under the top bar.
    ASSERT_FLOAT_EQ(more->getPanel()->getPositionY(), -90);
    struct Case {
        const char* name;
        engine::Vec2 from;
        engine::Vec2 to;
        float panelY;
    };
    // The cases build on one another, since the panel stays where a drag leaves it. At -90 a pull
    // of 300 down moves nothing; 600 up would reach 510 and is held at 165; from there 100 down
    // stays within the limits and gives 65.
    const Case cases[] = {
        // Down from the start: the top row may not come further down.
        {"down on a row", {540, 1100}, {540, 800}, -90},
        // Up: the logout's bottom stops 50 S above the bottom bar, at 165 + 50.
        {"up from a row", {540, 700}, {540, 1300}, 165},
        // Beside the share-code help, 470 S up the panel, which now stands at 165.
        {"back down from the panel itself", {100, 165 + 470}, {100, 165 + 470 - 100}, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver->drag(c.from, c.to, 0.3).ok());
        settle();
        EXPECT_FLOAT_EQ(more->getPanel()->getPositionY(), c.panelY);
        EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(openedIds());
    }
}

TEST_F(MoreTest, AShortMoveStillTapsTheRow) {
    // The short window is needed: there the panel can be dragged, so tap and drag really compete
    // for the touch.
    openMore([] { signIn(); }, {1080, 1600});
    const engine::Rect row = testing_support::worldRect(*more->getPasswordRow());
    ASSERT_TRUE(driver->drag({row.midX(), row.midY()}, {row.midX(), row.midY() + 4}, 0.1).ok());
    settle();
    EXPECT_EQ(openedIds(), std::vector<ZKID>{ZKID_MANAGE_PWD});
}

}  // namespace
}  // namespace tolvar::settings_testing

namespace tolvar::settings_testing {
namespace {

TEST_F(SettingsTest, EveryRowKindHasItsTitleAndItsValueArea) {
    boot({});
    // The three flags say which parts a row of this kind has: value label, second label for the
    // adviser's number, switch. A part it lacks is null.
    struct Case {
        MORETYPE type;
        const char* title;
        bool value;
        bool adviser;
        bool onOff;
    };
    const Case cases[] = {
        {MORE_REAL_NAME, "实名认证", true, false, false},
        {MORE_PHONE, "绑定手机号", true, false, false},
        {MORE_SHARE_CODE, "分享码", true, false, false},
        {MORE_SERVICE, "服务码", true, true, false},
        {MORE_PASSWORDS, "密码管理", true, false, false},
        {MORE_ABOUT, "关于我们", false, false, false},
        {MORE_LOGIN_PWD, "登录密码", true, false, false},
        {MORE_TRADE_PWD, "交易密码", true, false, false},
        {MORE_GESTURE_SWITCH, "开启手势密码", false, false, true},
        {MORE_GESTURE_CHANGE, "修改手势密码", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MoreBtn* row = MoreBtn::create(c.type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(row->getValueLabel() != nullptr, c.value);
        EXPECT_EQ(row->getAdviserLabel() != nullptr, c.adviser);
        EXPECT_EQ(row->getSwitch() != nullptr, c.onOff);
        EXPECT_EQ(row->getContentSize().height, 170);
        EXPECT_EQ(row->getValue(), "");
        if (c.value) {
            row->setBtnValue("修改");
            EXPECT_EQ(row->getValueLabel()->getString(), "修改");
        }
    }
    // The table has ten kinds and 10 is none of them; create answers with null, not with an
    // untitled row.
    EXPECT_EQ(MoreBtn::create(static_cast<MORETYPE>(10)), nullptr);
}

TEST_F(SettingsTest, TheSwitchRowTurnsOnForYSilentlyAndTellsWhenFlipped) {
    boot({});
    MoreBtn* row = MoreBtn::create(MORE_GESTURE_SWITCH);
    ASSERT_NE(row, nullptr);
    std::vector<bool> told;
    row->switchChanged = [&told](MoreBtn*, bool on) { told.push_back(on); };
    row->setBtnValue("Y");
    EXPECT_TRUE(row->getSwitch()->isOn());
    row->setBtnValue("N");
    EXPECT_FALSE(row->getSwitch()->isOn());
    row->setBtnValue("y");
    EXPECT_FALSE(row->getSwitch()->isOn());
    // Three values were set and nobody was told. Otherwise a screen drawing its rows from the
    // record could take its own update for a flip by the user.
    EXPECT_TRUE(told.empty());
    row->invertCSValue();
    EXPECT_TRUE(row->getSwitch()->isOn());
    EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(SettingsTest, TheServiceRowShowsAnAdviserOnTwoLinesAndClearsBoth) {
    boot({});
    MoreBtn* row = MoreBtn::create(MORE_SERVICE);
    ASSERT_NE(row, nullptr);
    row->setServiceVal("李明", "13900008801");
    EXPECT_EQ(row->getValueLabel()->getString(), "李明");
    // Two lines share the row's height of 170: the name moves up to 0.65 of it, 110.5, to make
    // room for the number, and returns to the middle at 85 without an adviser.
    EXPECT_FLOAT_EQ(row->getValueLabel()->getPositionY(), 0.65f * 170);
    EXPECT_EQ(row->getAdviserLabel()->getString(), "13900008801");
    EXPECT_TRUE(row->getAdviserLabel()->isVisible());
    // The name decides: when it is empty the number is dropped too, though one is passed.
    row->setServiceVal("", "13900008801");
    EXPECT_EQ(row->getValueLabel()->getString(), "");
    EXPECT_FLOAT_EQ(row->getValueLabel()->getPositionY(), 85);
    EXPECT_EQ(row->getAdviserLabel()->getString(), "");
    EXPECT_FALSE(row->getAdviserLabel()->isVisible());
}

}  // namespace
}  // namespace tolvar::settings_testing
