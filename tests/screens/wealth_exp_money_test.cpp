/*
 * Checks the experience-money screen by answering its credits request with lists built from
 * credit() and reading the labels and pictures of the resulting vouchers. open() boots the app,
 * pushes the screen and leaves the request waiting, so what a test sees depends on the answer it
 * gives next. Tests that try several answers rebuild the whole app between rounds by calling
 * TearDown and SetUp themselves. The amount conversion is also tested on its own, without the app.
 */
#include "core/app/TopBar.h"
#include "core/screens/wealth/ExpMoney.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kRedsPath = "/user/availableReds.bl";

// Looks at direct children only and keeps their order. The tests rely on that order: the amount is
// a voucher's last label, so back() reads it.
std::vector<std::string> textsOf(const engine::Node* node) {
    std::vector<std::string> texts;
    for (const engine::Node* child : node->getChildren())
        if (const auto* label = dynamic_cast<const engine::Label*>(child))
            texts.push_back(label->getString());
    return texts;
}

// Every credit carries the same id and date, so the tests can find the date label by its fixed
// text. Arguments are not escaped.
std::string credit(const std::string& name, const std::string& amount, const std::string& state) {
    return R"({"redId":"7","redName":")" + name + R"(","redAmt":")" + amount +
           R"(","redLimitDts":"2027-03-24","redState":")" + state + R"("})";
}

class ExpMoneyTest : public WealthTest {
  protected:
    ExpMoney* open() {
        boot({ZKID_EXP_MONEY});
        // A failed ASSERT inside boot returns from boot alone, so without this check the code
        // would go on with an app that may not have started.
        if (::testing::Test::HasFatalFailure()) return nullptr;
        main->pushLayer(ZKID_EXP_MONEY, engine::Value::null(), false);
        driver->pump(0.5);
        // Pushing the screen was itself noted by the layer factory; clearing leaves only what the
        // test opens afterwards.
        opened.clear();
        return screen();
    }
    // Looks up the top layer on each call and gives null when another screen lies there.
    ExpMoney* screen() const { return dynamic_cast<ExpMoney*>(main->getCurLayer()); }
    // Pictures are found by node name, so icon_used is looked up as img/icon_used.png.
    static bool hasPicture(const engine::Node* card, const std::string& file) {
        return card->getChildByName("img/" + file + ".png") != nullptr;
    }
};

TEST_F(ExpMoneyTest, ARegistrationBonusShowsItsVoucherAndTheShareInvitation) {
    ASSERT_NE(open(), nullptr);
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kRedsPath);
    EXPECT_EQ(requests[0].parameter("userName"), "TV3k9d2x7q1m");
    answer(kRedsPath, "[" + credit("注册体验金", "500.00", "0") + "]");
    ASSERT_NE(screen()->getCard(0), nullptr);
    EXPECT_EQ(textsOf(screen()->getCard(0)),
              (std::vector<std::string>{"注册体验金", "有效期至：", "2027-03-24", "元", "500"}));
    EXPECT_TRUE(driver->hasText("分享Tolvar得200元分享体验金"));
    tapText("立刻分享得体验金");
    EXPECT_EQ(host->shareMenus().size(), 1u);
}

TEST_F(ExpMoneyTest, TheInvitationShowsOnlyUnderASingleRegistrationBonus) {
    struct Case {
        const char* name;
        std::string body;
        bool invites;
    };
    // The first case invites under a different name, so the amount of 500 decides and not the
    // name. The last one contains a 500 bonus but is refused because a second credit stands beside
    // it.
    const Case cases[] = {
        {"500 under another name", "[" + credit("活动体验金", "500", "0") + "]", true},
        {"another amount and name", "[" + credit("分享体验金", "200.00", "0") + "]", false},
        {"two credits",
         "[" + credit("注册体验金", "500.00", "0") + "," + credit("分享体验金", "200.00", "0") + "]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        answer(kRedsPath, c.body);
        EXPECT_EQ(driver->hasText("立刻分享得体验金"), c.invites);
        EXPECT_EQ(driver->hasText("分享Tolvar得200元分享体验金"), c.invites);
        // Each round needs a fresh app, as open() boots one. Ending on SetUp leaves a built
        // fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(ExpMoneyTest, StatesStampTheVoucherAndColourTheDate) {
    ASSERT_NE(open(), nullptr);
    // The four vouchers have states 0, 1, 4 and 9. Only 1 and 4 get a stamp, icon_used and
    // icon_passed; the unknown 9 gets none, and its amount abc reads as 0.
    answer(kRedsPath, "[" + credit("分享体验金", "88.88", "0") + "," + credit("分享体验金", "200.00", "1") +
                          "," + credit("注册体验金", "500.00", "4") + "," + credit("x", "abc", "9") + "]");
    ASSERT_NE(screen()->getCard(3), nullptr);
    EXPECT_EQ(textsOf(screen()->getCard(0)).back(), "88") << "whole yuan";
    EXPECT_EQ(textsOf(screen()->getCard(3)).back(), "0");
    // Falls back to black when a voucher has no label with the date.
    const auto dateColour = [this](int i) {
        for (const engine::Node* child : screen()->getCard(i)->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(child))
                if (label->getString() == "2027-03-24") return label->getColor();
        return engine::Rgb{0, 0, 0};
    };
    EXPECT_EQ(dateColour(0), COLOR_RED);
    EXPECT_EQ(dateColour(1), COLOR_GRAY);
    EXPECT_FALSE(hasPicture(screen()->getCard(0), "icon_used") ||
                 hasPicture(screen()->getCard(0), "icon_passed"));
    EXPECT_TRUE(hasPicture(screen()->getCard(1), "icon_used"));
    EXPECT_TRUE(hasPicture(screen()->getCard(2), "icon_passed"));
    EXPECT_FALSE(hasPicture(screen()->getCard(3), "icon_used") ||
                 hasPicture(screen()->getCard(3), "icon_passed"));
}

TEST_F(ExpMoneyTest, NoCreditsAFailureOrAnotherBodyShowTheEmptyState) {
    struct Case {
        const char* name;
        bool fails;
        std::string body;
    };
    // The object is valid JSON but no list; it must end in the same empty state as an empty list
    // and a failed request.
    const Case cases[] = {{"none", false, "[]"}, {"object", false, R"({"redId":"1"})"}, {"failed", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        if (c.fails) {
            ASSERT_TRUE(driver->fail(kRedsPath, "unreachable").ok());
            driver->pump(0.5);
        } else {
            answer(kRedsPath, c.body);
        }
        EXPECT_EQ(screen()->getCard(0), nullptr);
        for (const char* text : {"您现在还没有体验金", "分享Tolvar给您的好友，被分享者完成注册并",
                                 "输入您的分享码，双方即可分别获得200元分享体验金", "立刻分享得体验金"})
            EXPECT_TRUE(driver->hasText(text)) << text;
        TearDown();
        SetUp();
    }
}

TEST_F(ExpMoneyTest, EveryEntryAsksAgainAndTheNewAnswerReplacesTheOld) {
    ASSERT_NE(open(), nullptr);
    answer(kRedsPath, "[]");
    // Called directly to act as another entry to the screen. The count of 1 below is the new
    // request alone, since the first was already answered and is no longer listed.
    screen()->layerLoadFinished();
    ASSERT_EQ(driver->requests().size(), 1u);
    answer(kRedsPath,
           "[" + credit("分享体验金", "200.00", "0") + "," + credit("分享体验金", "200.00", "0") + "]");
    EXPECT_FALSE(driver->hasText("您现在还没有体验金")) << "the empty state is gone";
    EXPECT_FALSE(driver->hasText("立刻分享得体验金"));
    EXPECT_NE(screen()->getCard(1), nullptr);
}

TEST_F(ExpMoneyTest, TheExplanationOpensTheExperienceMoneyPage) {
    ASSERT_NE(open(), nullptr);
    answer(kRedsPath, "[]");
    tapNode(*main->getTopBar()->getRightWidget());
    ASSERT_EQ(openedIds(), std::vector<ZKID>{ZKID_WEB});
    const auto& page = opened[0].arg.asIntKeyMap();
    EXPECT_EQ(page.at(11).asString(), "什么是体验金");
    EXPECT_EQ(page.at(1).asString(), "http://web.test/agreement/testMoney.html");
}

// The fraction is cut, not rounded, so 88.88 gives 88. Leading zeros go, so 007.1 gives 7, while
// empty, non-numeric and negative amounts give 0.
TEST(ExpMoneyAmount, WholeYuanOfTheAmount) {
    const std::pair<const char*, const char*> cases[] = {
        {"88.88", "88"}, {"500", "500"}, {"0.50", "0"}, {"", "0"}, {"abc", "0"}, {"007.1", "7"}, {"-5", "0"}};
    for (const auto& [amount, shown] : cases)
        EXPECT_EQ(ExpMoney::wholeAmount(amount), shown) << amount;
}

}  // namespace
}  // namespace tolvar::wealth_testing
