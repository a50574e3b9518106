/*
 * Drives the real app against the test suite's own service, from login to drawn pixels, and
 * compares what the screens show with what the service answers. Both tests go through logIn, which
 * prepares a fresh account on the service before the app signs in with it. After that the app is
 * moved by taps and typing while ask questions the service directly under the same session. Steps
 * wait for a screen, a text or a condition before going on, because answers arrive while the app
 * keeps running.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AppRun.h"
#include "SuiteServer.h"
#include "TestAccounts.h"
#include "core/screens/wealth/CashDraw.h"
#include "core/screens/wealth/MyBalance.h"
#include "core/screens/wealth/MyCard.h"
#include "core/widgets/TPPopup.h"
#include "core/widgets/ZKListDlgBox.h"
#include "engine/render/FrameImage.h"
#include "host/driver/SceneSearch.h"

namespace tolvar {
namespace {

using e2e::AppRun;

// A user with a verified identity, a trade password and 500.00 topped up at the service's simulated
// provider (which binds the card), logged in on the app.
class WithdrawalEndToEndTest : public testing::ServiceSuite {
  protected:
    // The account must be complete before the app logs in: identity, trade password and top-up are
    // set through the service client first. The returned user carries the session name taken from
    // the app, so later calls to ask run in the app's session and not in the one that registration
    // opened.
    testing::TestUser logIn(AppRun& app) {
        testing::ServiceClient client(*server_);
        // Keeps users of different processes and tests apart. Process id 12345 gives 2345 * 10 + 1
        // = 23451 for its first user, hence mobile number 13700023451. Ten users fit in one
        // process before the numbers run into those of the next process id.
        const int serial = ::getpid() % 10000 * 10 + ++users_;
        testing::TestUser user =
            testing::registerUser(client, std::to_string(13700000000LL + serial), "draw-pass1");
        // The sequence part of the identity number stays within 1 to 999: serial 23451 gives 474 +
        // 1 = 475.
        testing::bindIdentity(client, user, "钱多多", testing::idCardNumber("19880808", serial % 999 + 1));
        testing::setTradePassword(client, user, "258025");
        user.cardNo = testing::bankCardNumber("622202", serial);
        testing::topUp(client, *server_, user, "500.00");
        app.toLogin();
        app.logIn(user.mobileNo, user.password);
        EXPECT_TRUE(app.untilScreen(ZKID_HOME));
        // The login started a new session, whose name the app now holds.
        user.userName = ZKDATA::getUserNm();
        return user;
    }

    // Entries in more replace session parameters of the same name, since they are assigned after
    // sessionParams has filled the map.
    static testing::ServiceClient::Answer ask(
        const testing::TestUser& user, const std::string& path,
        const std::vector<std::pair<std::string, std::string>>& more = {}) {
        testing::ServiceClient client(*server_);
        auto params = testing::sessionParams(user, path);
        for (const auto& [key, value] : more)
            params[key] = value;
        return client.get(params);
    }

    MyBalance* openBalance(AppRun& app) {
        app.main()->pushLayer(ZKID_MY_BALANCE, engine::Value::null(), false);
        EXPECT_TRUE(app.untilScreen(ZKID_MY_BALANCE));
        auto* balance = dynamic_cast<MyBalance*>(app.main()->getCurLayer());
        // Returns null and leaves the stop to the caller's ASSERT_NE, because GoogleTest's fatal
        // assertions cannot be used in a function that returns a value.
        if (balance == nullptr) return nullptr;
        EXPECT_TRUE(app.until([balance] { return balance->getWithdrawButton()->isEnabled(); }))
            << "the bound card never enabled the withdraw button";
        return balance;
    }

    // Static, because GoogleTest builds a new fixture for each test and a plain member would hand
    // out the same serial again.
    static inline int users_ = 0;
};

// The expected rest is 500.00 less the 100.00 withdrawn and the 1.00 fee, so 399.00. It is checked
// twice: in the service's account and on the balance screen after going back.
TEST_F(WithdrawalEndToEndTest, AHundredWithdrawnFromFiveHundredLeavesThreeHundredNinetyNine) {
    AppRun app;
    const testing::TestUser user = logIn(app);
    MyBalance* balance = openBalance(app);
    ASSERT_NE(balance, nullptr);
    EXPECT_TRUE(app.until([balance] { return balance->getBalanceLabel()->getString() == "500.00"; }));
    // The balance's answer asks for the card next, and the movements after it.
    ASSERT_TRUE(app.untilIdle());

    app.tapNode(*balance->getWithdrawButton());
    ASSERT_TRUE(app.untilScreen(ZKID_CASH_DRAW));
    auto* form = dynamic_cast<CashDraw*>(app.main()->getCurLayer());
    ASSERT_NE(form, nullptr);
    // The provinces arrive after the screen does; the list dialog opened below is expected to have
    // all its rows.
    ASSERT_TRUE(app.until([form] { return !form->getProvinces().empty(); }));
    EXPECT_EQ(form->getFeeLabel()->getString(), "提现费用：1.00元 丨 可转出余额500.00元");

    // All 34 provinces in the list dialog; Hebei's cities are the service's.
    app.tapNode(*form->getPlaceButton(CashDraw::kTagProvince));
    ASSERT_NE(app.main()->getListDlgBox(), nullptr);
    EXPECT_EQ(app.main()->getListDlgBox()->getRowCount(), 34);
    app.tap("河北省");
    ASSERT_TRUE(app.until([form] { return form->getCities().size() > 0; }));
    const auto serviceCities = ask(user, "/money/query_city.bl", {{"privateCd", "130000"}});
    ASSERT_TRUE(serviceCities.body["cityList"].IsArray());
    // Fatal on purpose: the loop indexes both lists with the same i, so they must be equally long.
    ASSERT_EQ(form->getCities().size(), serviceCities.body["cityList"].Size());
    for (std::size_t i = 0; i < form->getCities().size(); ++i)
        EXPECT_EQ(form->getCities()[i].at(0).asString(),
                  serviceCities.body["cityList"][static_cast<rapidjson::SizeType>(i)]["name"].GetString());
    EXPECT_EQ(form->getCities().front().at(0).asString(), "石家庄市");
    app.driver->pump(0.3);
    app.tapNode(*form->getPlaceButton(CashDraw::kTagCity));
    app.tap("石家庄市");

    app.fillField(*form->getAmountBox(), "100.00");
    app.fillField(*form->getBranchBox(), "石家庄中山路支行");
    app.tap("下一步");
    // The password is typed without naming a field, so the popup has to be up before the keys are
    // sent.
    ASSERT_TRUE(app.until([&] { return app.main()->getTPPopup() != nullptr; }));
    EXPECT_EQ(app.main()->getTPPopup()->getKind(), TPKIND_WITHDRAW);
    app.type("258025");
    ASSERT_TRUE(app.untilScreen(ZKID_CASH_DRAW_SUCCESS)) << server_->log();
    EXPECT_TRUE(app.untilText("100元"));
    EXPECT_TRUE(app.driver->hasText("工商银行"));
    // Asks the service itself, so a right figure on the screen cannot hide a wrong booking.
    EXPECT_EQ(ask(user, "/user/userAccountAvlAmt.bl").text("avlAmt"), "399.00");

    app.driver->pressBack();
    ASSERT_TRUE(app.untilScreen(ZKID_MY_BALANCE));
    // Looks the layer up again instead of using the earlier balance pointer, which nothing here
    // keeps valid across the screen changes.
    auto* after = dynamic_cast<MyBalance*>(app.main()->getCurLayer());
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(app.until([after] { return after->getBalanceLabel()->getString() == "399.00"; }))
        << after->getBalanceLabel()->getString();
}

TEST_F(WithdrawalEndToEndTest, TheCardShowsTheLogoTheServicesWebListenerServes) {
    AppRun app;
    const testing::TestUser user = logIn(app);
    app.main()->pushLayer(ZKID_MY_CARD, engine::Value::null(), false);
    ASSERT_TRUE(app.untilScreen(ZKID_MY_CARD));
    auto* card = dynamic_cast<MyCard*>(app.main()->getCurLayer());
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(app.until([card] { return card->getLogo(0) != nullptr; })) << server_->log();
    const auto cards = ask(user, "/user/bankCardList.bl");
    ASSERT_TRUE(cards.body.IsArray());
    // With exactly one card, record 0 in the app and entry 0 in the answer must be the same card.
    ASSERT_EQ(cards.body.Size(), 1u);
    EXPECT_EQ(card->getRecords()[0].at("bankPic"), cards.body[0]["bankPic"].GetString());
    EXPECT_TRUE(app.driver->hasText(cards.body[0]["bankCardNo"].GetString()));
    EXPECT_TRUE(app.driver->hasText(MyCard::kUnbindNote));

    // The service serves the generated logos, 360 x 120, ICBC's plate in #c7000b.
    engine::Node* logo = card->getLogo(0);
    EXPECT_FLOAT_EQ(logo->getContentSize().width, 360);
    EXPECT_FLOAT_EQ(logo->getContentSize().height, 120);
    // Lets a frame be drawn with the logo in place before the position is read and the picture
    // captured.
    app.driver->pumpFrames(1);
    const engine::Rect drawn = testing_support::worldRect(*logo);
    const engine::FrameImage frame = app.driver->capture();
    // Turns logo pixels into screen pixels. A logo drawn 180 wide gives 0.5, so the sample below
    // lies 5 screen pixels from its left edge, which is 10 pixels into the picture.
    const float scale = drawn.size.width / 360;
    // World y grows upwards while the captured rows count from the top, hence the subtraction: in
    // a frame 960 high, a middle at 700 is row 260.
    const engine::Rgba pixel = frame.pixel(static_cast<int>(drawn.minX() + 10 * scale),
                                           static_cast<int>(frame.height - drawn.midY()));
    EXPECT_EQ(pixel, (engine::Rgba{0xc7, 0x00, 0x0b, 255}));
}

}  // namespace
}  // namespace tolvar
