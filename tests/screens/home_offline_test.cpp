/*
 * Checks what the home screen shows when its product list cannot be fetched, and when it may ask
 * again. The tests play the service by hand: driver->requests() holds what is still unanswered,
 * fail() or answer() settles a request, and pumped time lets the retry timer run. An open error
 * box holds the timer back, so the order of closing the box and pumping decides whether a request
 * appears. Screens asked for are noted in `opened`, which tells a tap that opened something from
 * one that merely asked for the list.
 */
#include <string>

#include "core/data/GestureDigest.h"
#include "tests/screens/gesture_screen_fixture.h"
#include "tests/screens/home_fixture.h"

namespace tolvar::home_testing {
namespace {

class HomeUnreadTest : public HomeTest {
  protected:
    // The service is down at start: the first list fails, and its box is read and closed.
    void bootUnread() {
        boot();
        ASSERT_TRUE(driver->fail(kProductsPath, "connection refused").ok());
        driver->pumpFrames(2);
        ASSERT_EQ(msgBoxText(), "网络无法连接");
        tapText("确定");
        driver->pumpFrames(1);
        // Booting already noted the home screen; from here `opened` holds just what the test
        // itself causes.
        opened.clear();
    }

    void tapButton(const engine::Node* button) {
        const engine::Rect rect = testing_support::worldRect(*button);
        tap({rect.midX(), rect.midY()});
    }
};

// The ways a failed list gets asked for again. Wait is the one in which the user does nothing and
// the retry timer fires.
enum class Ask { Buy, Calculator, Foreground, Wait };

// `name` becomes part of the test's name, so it may hold letters, digits and underscores but no
// spaces.
struct AskCase {
    const char* name;
    Ask ask;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages in place of the
// struct's raw bytes.
void PrintTo(const AskCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeAskAgainTest : public HomeUnreadTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(HomeAskAgainTest, AListThatCouldNotBeReadIsSaidSoAndAskedForAgain) {
    bootUnread();
    ASSERT_NE(home(), nullptr);
    EXPECT_TRUE(home()->getOfflineLabel()->isVisible());
    EXPECT_TRUE(driver->hasText("网络无法连接")) << "the screen itself says why it is empty";
    EXPECT_TRUE(driver->requests().empty());

    switch (GetParam().ask) {
        case Ask::Buy:
            tapButton(home()->getBuyButton());
            break;
        case Ask::Calculator:
            tapButton(home()->getCalcButton());
            break;
        case Ask::Foreground:
            driver->background();
            driver->foreground();
            driver->pump(0.3);
            break;
        case Ask::Wait:
            // The extra half second makes sure the timer is past due.
            driver->pump(ZKHome::kFirstRetrySeconds + 0.5);
            break;
    }
    const auto requests = driver->requests();
    // Exactly one request: the trigger and the retry timer must not both send one.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kProductsPath);
    EXPECT_TRUE(opened.empty()) << "nothing to buy or work out yet";

    answerProducts(threeProducts());
    EXPECT_FALSE(home()->getOfflineLabel()->isVisible());
    EXPECT_FALSE(driver->hasText("网络无法连接"));
    EXPECT_EQ(home()->getPages().size(), 3u);
    // The button that asked for the list in the Calculator case opens its screen now that there
    // are products.
    tapButton(home()->getCalcButton());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_CALC);
    // A retry timer left running after the answer would show up as a request during this wait.
    driver->pump(ZKHome::kLastRetrySeconds);
    EXPECT_TRUE(driver->requests().empty()) << "a list read is not asked for again";
}

INSTANTIATE_TEST_SUITE_P(Asks, HomeAskAgainTest,
                         ::testing::Values(AskCase{"TheNextTapOfBuy", Ask::Buy},
                                           AskCase{"TheNextTapOfTheCalculator", Ask::Calculator},
                                           AskCase{"AReturnToTheForeground", Ask::Foreground},
                                           AskCase{"AShortWait", Ask::Wait}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeUnreadTest, TheWaitingRetryLetsTheUserReadTheBoxAndWaitsLongerEachTime) {
    boot();
    ASSERT_TRUE(driver->fail(kProductsPath, "connection refused").ok());
    driver->pumpFrames(2);
    // The box stays open past the time of the first retry, which must therefore be put off and not
    // sent.
    driver->pump(ZKHome::kFirstRetrySeconds + 1);
    EXPECT_TRUE(driver->requests().empty()) << "no second box over the one not read yet";
    tapText("确定");
    driver->pump(ZKHome::kFirstRetrySeconds + 0.5);
    ASSERT_EQ(driver->requests().size(), 1u);

    ASSERT_TRUE(driver->fail(kProductsPath, "connection refused").ok());
    driver->pumpFrames(2);
    tapText("确定");
    // With F as the first wait, F + 0.5 s is still short of the second wait of 2F. The further F
    // pumped below brings the total to 2F + 0.5 s, and the request is out.
    driver->pump(ZKHome::kFirstRetrySeconds + 0.5);
    EXPECT_TRUE(driver->requests().empty()) << "the second wait is twice the first";
    driver->pump(ZKHome::kFirstRetrySeconds);
    ASSERT_EQ(driver->requests().size(), 1u);
    answerProducts(threeProducts());
    EXPECT_FALSE(home()->getOfflineLabel()->isVisible());
}

// An empty list that was read counts as an answer: no offline label, no timer, and a tap on Buy
// neither asks again nor opens a screen.
TEST_F(HomeUnreadTest, AnEmptyListReadIsNotAFailure) {
    boot();
    answerProducts({});
    opened.clear();
    EXPECT_FALSE(home()->getOfflineLabel()->isVisible());
    tapButton(home()->getBuyButton());
    driver->pump(ZKHome::kLastRetrySeconds);
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(HomeUnreadTest, AFailureUnderTheGestureLockIsSaidAndTheListAskedForOnceUnlocked) {
    bootUnread();
    // The factory set by boot() makes the home screen alone. The lock needs the real check screen
    // too, or there would be nothing to draw on.
    main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
        opened.push_back({id, arg});
        return id == ZKID_HOME || id == ZKID_MIMA_CHECK ? __createZKLayer(id, arg) : nullptr;
    });
    signIn("110101199001011237");
    ZKDATA::setMimaOn(true);
    ZKDATA::setMimaStr(makeGestureDigest("01258"));
    // Coming back does two things: home asks for its list, and the check screen follows a moment
    // later. The request is thus already waiting when the lock covers home.
    driver->background();
    driver->foreground();
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_MIMA_CHECK);
    ASSERT_EQ(driver->requests().size(), 1u) << "the return asked for the list before the lock came";
    ASSERT_TRUE(driver->fail(kProductsPath, "connection refused").ok());
    driver->pumpFrames(2);
    driver->pump(ZKHome::kLastRetrySeconds);
    EXPECT_TRUE(driver->requests().empty()) << "nothing asked behind the lock";

    // Five points at 0.2 s each give the 1.0 s that drawOnCheck() would use; that helper belongs
    // to the other fixture.
    const auto drawn = driver->drag(
        gesture_testing::padPath(gesture_testing::kCheckPadOrigin, gesture_testing::kCheckPadSide, "01258"),
        1.0);
    ASSERT_TRUE(drawn.ok()) << drawn.message();
    driver->pump(0.5);
    ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(msgBoxText(), "网络无法连接") << "the failure's box waited under the lock";
    EXPECT_TRUE(home()->getOfflineLabel()->isVisible());
    // The box is still open at this point, so a return to display does not wait for it to be
    // closed as the timer does.
    ASSERT_EQ(driver->requests().size(), 1u) << "back on display the list is asked for at once";
    answerProducts(threeProducts());
    EXPECT_FALSE(home()->getOfflineLabel()->isVisible());
    EXPECT_EQ(home()->getPages().size(), 3u);
}

}  // namespace
}  // namespace tolvar::home_testing
