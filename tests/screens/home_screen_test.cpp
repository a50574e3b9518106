/*
 * Runs the booted app on its home screen and checks what the user sees and which screens and
 * requests follow. A typical test boots, answers the pending product request with a signed list,
 * taps or drags, pumps time until the motion has ended, then reads the screen, the noted screens
 * or the recorded events. The cached list and the needUpdateInvest flag in ZKDATA are shared by
 * successive home screens of a test, so setting the flag before a home screen is loaded decides
 * whether it asks the service again. The parameterized suites run one body over failed answers,
 * bonus amounts and kinds of user.
 */
#include "engine/app/Runner.h"
#include "engine/store/SettingsStore.h"
#include "home_fixture.h"
#include "host/driver/SceneSearch.h"
#include "host/driver/TempFolder.h"

namespace tolvar::home_testing {
namespace {

class HomeScreenTest : public HomeTest {
  protected:
    const Opened* lastOpened() const { return opened.empty() ? nullptr : &opened.back(); }

    // A device folder of the test's own, kept until the app has ended.
    testing_support::TempFolder device;
};

TEST_F(HomeScreenTest, TheSplashLeadsToTheHomeScreenWhichAsksForTheProducts) {
    ZKHome* screen = boot();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    const auto requests = driver->requests();
    // The driver lists only requests still waiting for an answer, so this must be read before
    // answerProducts takes the request off the list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kProductsPath);
    EXPECT_EQ(requests[0].parameter("userName"), "");
    answerProducts(threeProducts());
    EXPECT_EQ(screen->getPages().size(), 3u);
    // A good answer clears the flag; that is what lets a later home screen live on the cached
    // list.
    EXPECT_FALSE(ZKDATA::needUpdateInvest);
    ASSERT_EQ(ZKDATA::getInvestInfo().size(), 3u);
    // The stored records are keyed by number, not by the names in the JSON: 100 holds period, 103
    // hRate, 104 nextDate and 110 pid. Index 1 is the 90 day product.
    const engine::IntValueMap& record = ZKDATA::getInvestInfo()[1].asIntKeyMap();
    EXPECT_EQ(record.at(100).asString(), "90");
    EXPECT_EQ(record.at(103).asString(), "9.0");
    EXPECT_EQ(record.at(104).asString(), "2026-12-24");
    EXPECT_EQ(record.at(110).asString(), "P90");
    // The last product is on sale and so is the page in view: 10.5 and 9.5 are its highest and
    // lowest rates. The two day texts come from the day bar.
    for (const char* text : {"投资期", "本息担保，安全无忧", "年化收益率", "10.5", "9.5", "90天", "180天"}) {
        EXPECT_TRUE(driver->hasText(text)) << text;
    }
}

// The record a user left on the device signs them in again at the next start.
TEST_F(HomeScreenTest, TheSplashSignsInTheUserSavedOnThisDevice) {
    // The record has to be on disk before the boot, because the splash reads it while the app
    // starts. Hence the store is pointed at the test's folder, filled and flushed first.
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setFilePath((device.path() / engine::SettingsStore::kFileName).string());
    store.setString("mobileNo", "13900139000");
    store.setString("userNm", "u13900139000");
    store.setString("idCardNo", "110101199003070000");
    ASSERT_TRUE(store.flush());
    // The boot gets the same folder, with a closing slash, so that it finds the file just written.
    // With the default empty name it would start on a fresh folder and nobody would be signed in.
    boot({1080, 1920}, device.path().string() + "/");
    EXPECT_TRUE(ZKDATA::isLoginUser());
    EXPECT_EQ(ZKDATA::getIdCardNo(), "110101199003070000");
    const auto requests = driver->requests();
    ASSERT_EQ(requests.size(), 1u);
    // The restored user already shows in the first product request, so signing in happens before
    // the home screen asks.
    EXPECT_EQ(requests[0].parameter("userName"), "u13900139000");
    EXPECT_EQ(requests[0].parameter("mobileNo"), "13900139000");
    answerProducts(threeProducts());
}

// The first list is waited for with the spinner in view at once; later lists only after a second.
TEST_F(HomeScreenTest, TheFirstListShowsTheSpinnerAtOnceLaterOnesAfterASecond) {
    boot();
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_TRUE(driver->hasText("正在加载"));
    answerProducts(threeProducts());
    EXPECT_FALSE(driver->hasText("正在加载"));

    // Without this the new home screen would use the cached list, and there would be no second
    // request to wait for.
    ZKDATA::needUpdateInvest = true;
    main->replaceLayer(ZKID_HOME, engine::Value::null(), false);
    driver->pump(0.3);
    ASSERT_EQ(driver->requests().size(), 1u) << "sent when the slide ended, 0.1 s ago";
    // The request is 0.1 s old at this point. This pump takes it to 0.9 s, just short of the
    // second, and the next one to 1.1 s, just past it.
    driver->pump(0.8);
    EXPECT_FALSE(driver->hasText("正在加载"));
    driver->pump(0.2);
    EXPECT_TRUE(driver->hasText("正在加载"));
    answerProducts(threeProducts());
}

// Coming back from a purchase reloads the list; the user stays on the product they had chosen.
TEST_F(HomeScreenTest, AReloadedListKeepsTheChosenProduct) {
    ZKHome* screen = bootWith(threeProducts());
    // With all three on sale the last product is chosen by default, so index 1 further down can
    // only come from the user's own choice.
    ASSERT_EQ(screen->getCurrentIndex(), 2);
    tapText("90天");
    driver->pump(0.5);
    ASSERT_EQ(screen->getCurrentIndex(), 1);
    main->setLayerFactory([](ZKID id, const engine::Value& arg) -> ZKLayer* {
        return id == ZKID_HOME ? __createZKLayer(id, arg) : screen_testing::StandInScreen::create(id, arg);
    });
    main->pushLayer(ZKID_PURCHASE, engine::Value(engine::IntValueMap{{1, engine::Value(1)}}), false);
    driver->pump(0.3);
    // Set while the home screen lies underneath, so that coming back to it triggers the reload.
    ZKDATA::needUpdateInvest = true;
    main->popLayer(engine::Value::null(), true);
    driver->pump(0.3);
    // The pop brings back the same object, not a new home screen; its chosen index is still there
    // when the list is replaced.
    ASSERT_EQ(home(), screen);
    answerProducts(threeProducts());
    EXPECT_EQ(screen->getCurrentIndex(), 1);
    EXPECT_EQ(screen->getDayBar()->getCurrentIndex(), 1);
    // The chosen page fills the view at x 0 and its right neighbour waits one screen width further
    // on. Index and page positions have to agree after the pages are rebuilt.
    EXPECT_FLOAT_EQ(screen->getPages()[1]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(screen->getPages()[2]->getPositionX(), SCREEN_W);
}

TEST_F(HomeScreenTest, AnAnswerWithMissingOrWrongMembersStoresEmptyTexts) {
    boot();
    // Three elements, three defects: a number where lRate should be a text and no mRate or hRate,
    // an element that is no object, and a product without a pid.
    const std::string body = R"([{"period":"30","lRate":5,"pid":"X"},7,{"period":"60","hRate":"9.9"}])";
    ASSERT_TRUE(driver->answer(kProductsPath, 200, signedAnswer(body)).ok());
    driver->pumpFrames(2);
    ASSERT_EQ(home()->getPages().size(), 2u) << "the element that is not an object is left out";
    const engine::IntValueMap& first = ZKDATA::getInvestInfo()[0].asIntKeyMap();
    // The number 5 is not turned into "5"; a member of the wrong type is stored like a missing
    // one, and the good pid beside it is kept.
    EXPECT_EQ(first.at(101).asString(), "");
    EXPECT_EQ(first.at(110).asString(), "X");
    EXPECT_EQ(home()->getCurrentIndex(), 0) << "the second has no id, so it is sold out";
}

// With transportFails set the connection itself breaks and body is not used; otherwise body is
// delivered, signed, with status 200.
struct FailureCase {
    const char* name;
    bool transportFails;
    std::string body;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeFailedListTest : public HomeTest, public ::testing::WithParamInterface<FailureCase> {};

// Loads a good list, lets a second home screen ask again and makes that request fail. Pages,
// chosen product and cached records must all survive.
TEST_P(HomeFailedListTest, KeepsTheCachedPages) {
    const FailureCase& c = GetParam();
    // An empty pid marks the last product as sold out, so the default choice falls on index 1.
    // That makes the index check below differ from both ends of the list.
    bootWith(threeProducts(""));
    ZKDATA::needUpdateInvest = true;
    main->replaceLayer(ZKID_HOME, engine::Value::null(), false);
    driver->pump(0.5);
    ZKHome* fresh = home();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPages().size(), 3u) << "the cached list is shown at once";
    ASSERT_EQ(driver->requests().size(), 1u);
    const auto delivered = c.transportFails ? driver->fail(kProductsPath, "connection refused")
                                            : driver->answer(kProductsPath, 200, signedAnswer(c.body));
    ASSERT_TRUE(delivered.ok()) << delivered.message();
    driver->pumpFrames(2);
    EXPECT_EQ(fresh->getPages().size(), 3u);
    EXPECT_EQ(fresh->getCurrentIndex(), 1);
    EXPECT_EQ(ZKDATA::getInvestInfo().size(), 3u);
    // The flag stays set after a failure, so the next home screen tries again instead of settling
    // for the old list.
    EXPECT_TRUE(ZKDATA::needUpdateInvest);
}

// The last argument builds the test names from the case names. GoogleTest accepts only letters,
// digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Failures, HomeFailedListTest,
                         ::testing::Values(FailureCase{"NoConnection", true, ""},
                                           FailureCase{"BodyNotAList", false, R"({"statusCode":"x"})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, ACachedListIsNotAskedForAgain) {
    bootWith(threeProducts());
    // No flag is set here: the answer in bootWith has cleared it, so the new screen builds its
    // three pages from the cache and sends nothing.
    main->replaceLayer(ZKID_HOME, engine::Value::null(), false);
    driver->pump(0.5);
    EXPECT_TRUE(driver->requests().empty());
    EXPECT_EQ(home()->getPages().size(), 3u);
}

// The argument map carries the registration amount under key 1 and, when there is one, the share
// amount under key 2. The text is the whole message expected in the box.
struct BonusCase {
    const char* name;
    engine::IntValueMap arg;
    bool answered;
    const char* text;
};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeBonusTest : public HomeTest, public ::testing::WithParamInterface<BonusCase> {};

// The amounts arrive with the screen, but the box waits until the product request has ended,
// whether well or badly. A later visit must not show it again.
TEST_P(HomeBonusTest, TheNextProductAnswerAnnouncesTheBonusOnce) {
    const BonusCase& c = GetParam();
    bootWith(threeProducts());
    ZKDATA::needUpdateInvest = true;
    main->replaceLayer(ZKID_HOME, engine::Value(c.arg), false);
    driver->pump(0.5);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(main->getMsgBox(), nullptr) << "nothing before the answer";
    // On a failed answer the protocol's own message comes first; the bonus box takes its place.
    const auto delivered =
        c.answered ? driver->answer(kProductsPath, 200, signedAnswer(productsJson(threeProducts())))
                   : driver->fail(kProductsPath, "timeout");
    ASSERT_TRUE(delivered.ok()) << delivered.message();
    driver->pumpFrames(2);
    EXPECT_EQ(msgBoxText(), c.text);
    EXPECT_TRUE(driver->hasText("恭喜！"));
    tapText("确定");
    driver->pump(0.5);
    // The amount is back at 0 once the box has been confirmed, so the next answer finds nothing to
    // announce.
    EXPECT_EQ(home()->getBonusAmount(), 0);

    ZKDATA::needUpdateInvest = true;
    // The null argument brings no new bonus. A box after the coming answer could only stem from an
    // amount that was left over.
    main->showLayer(ZKID_HOME, engine::Value::null(), true);
    driver->pump(0.5);
    ASSERT_EQ(driver->requests().size(), 1u) << "the list is asked for again";
    answerProducts(threeProducts());
    EXPECT_EQ(main->getMsgBox(), nullptr) << "announced once";
}

// With 500 alone the text names one amount; with 500 and 200 it names both and breaks over two
// lines. The failed case expects the same text as the plain registration.
INSTANTIATE_TEST_SUITE_P(
    Registrations, HomeBonusTest,
    ::testing::Values(BonusCase{"Registration", {{1, engine::Value(500)}}, true, "500元已放入注册体验金。"},
                      BonusCase{"WithShareCode",
                                {{1, engine::Value(500)}, {2, engine::Value(200)}},
                                true,
                                "500元注册体验金，200元分享体验\n金已放入体验金。"},
                      BonusCase{
                          "OnAFailedAnswer", {{1, engine::Value(500)}}, false, "500元已放入注册体验金。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, WithTheListCachedTheBonusIsAnnouncedOnArrivalWithoutARequest) {
    bootWith(threeProducts());
    ZKDATA::needUpdateInvest = false;
    // Comparing with the count before the change of screen shows that no request was added. As
    // there is no answer to wait for, the box must come with the arrival.
    const std::size_t sent = driver->requests().size();
    main->replaceLayer(ZKID_HOME, engine::Value(engine::IntValueMap{{1, engine::Value(500)}}), false);
    driver->pump(0.5);
    EXPECT_EQ(driver->requests().size(), sent) << "the cached list is not asked for again";
    EXPECT_EQ(msgBoxText(), "500元已放入注册体验金。");
    tapText("确定");
    driver->pump(0.5);
    EXPECT_EQ(home()->getBonusAmount(), 0);
    main->showLayer(ZKID_HOME, engine::Value::null(), true);
    driver->pump(0.5);
    EXPECT_EQ(main->getMsgBox(), nullptr) << "announced once";
}

TEST_F(HomeScreenTest, TheFirstBackShowsAToastAndTheSecondEndsTheAppEvenMuchLater) {
    bootWith(threeProducts());
    ZKDATA::setMobileNo("13900139000");
    ZKDATA::setUserNm("u13900139000");
    driver->pressBack();
    driver->pumpFrames(1);
    EXPECT_TRUE(driver->hasText("点击两次退出应用"));
    EXPECT_FALSE(engine::Runner::shared().isEnding());
    // Three minutes outlast the toast. The first press still counts after that, so the second one
    // ends the app although the hint is long gone.
    driver->pump(180);
    EXPECT_FALSE(driver->hasText("点击两次退出应用"));
    EXPECT_FALSE(engine::Runner::shared().isEnding());
    driver->pressBack();
    driver->pumpFrames(1);
    EXPECT_TRUE(engine::Runner::shared().isEnding());
    // The record was saved on the way out.
    ZKDATA::setMobileNo("");
    // The number in memory was blanked just above, so the value read back can only come from the
    // saved record.
    ZKDATA::loadUserInfo();
    EXPECT_EQ(ZKDATA::getMobileNo(), "13900139000");
}

// One press on the old screen and one on the new must not add up to two: the second shows the
// toast again and the app goes on.
TEST_F(HomeScreenTest, TheBackCountStartsAgainWhenTheScreenIsLoaded) {
    bootWith(threeProducts());
    driver->pressBack();
    driver->pump(2.5);
    main->replaceLayer(ZKID_HOME, engine::Value::null(), false);
    driver->pump(0.5);
    driver->pressBack();
    driver->pumpFrames(1);
    EXPECT_FALSE(engine::Runner::shared().isEnding());
    EXPECT_TRUE(driver->hasText("点击两次退出应用"));
}

TEST_F(HomeScreenTest, TappingADayReportsItAtOnceAndAgainWhenTheBarHasSnapped) {
    ZKHome* screen = bootWith(threeProducts());
    ASSERT_EQ(screen->getCurrentIndex(), 2);
    std::vector<int> reported;
    DaySelBar* bar = screen->getDayBar();
    // The screen's own handler is kept and called from the wrapper. Replacing it outright would
    // record the taps but leave the screen on its old page.
    auto chosen = bar->onDayChosen;
    bar->onDayChosen = [&](int index) {
        reported.push_back(index);
        chosen(index);
    };
    tapText("90天");
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_EQ(screen->getCurrentIndex(), 1);
    EXPECT_TRUE(bar->isSnapping());
    // The snap is still running at 0.1 s and over by 0.25 s, which is when the second report
    // comes. The later 0.3 s shows that no third one follows.
    driver->pump(0.1);
    EXPECT_EQ(reported, std::vector<int>{1});
    driver->pump(0.15);
    EXPECT_EQ(reported, (std::vector<int>{1, 1}));
    EXPECT_FALSE(bar->isSnapping());
    driver->pump(0.3);
    EXPECT_EQ(reported, (std::vector<int>{1, 1}));
    EXPECT_FLOAT_EQ(bar->getCells()[1]->getPositionX(), CENTER_X);
    EXPECT_FLOAT_EQ(screen->getPages()[1]->getPositionX(), 0);
    // The chosen day is drawn full size in red, the others at 0.8 in gray. Index 2 was chosen
    // before the tap, so both directions of the change are covered.
    EXPECT_FLOAT_EQ(bar->captionOf(1)->getScale(), 1.0f);
    EXPECT_EQ(bar->captionOf(1)->getColor(), COLOR_RED);
    EXPECT_FLOAT_EQ(bar->captionOf(2)->getScale(), 0.8f);
    EXPECT_EQ(bar->captionOf(2)->getColor(), COLOR_GRAY);
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "购买");
}

TEST_F(HomeScreenTest, TheDayBarMovesAThirdOfTheFingerAndSnapsOneCell) {
    ZKHome* screen = bootWith(threeProducts());
    DaySelBar* bar = screen->getDayBar();
    // The finger travels 300 design pixels to the right and the cell must have moved 100. It is
    // read at the release, because the snap starts moving the cells afterwards.
    const float cellAtRelease = dragAndReadAtRelease(bandPoint(700, 0.5f), bandPoint(1000, 0.5f),
                                                     [&] { return bar->getCells()[2]->getPositionX(); });
    EXPECT_NEAR(cellAtRelease, CENTER_X + 100 * SCALE, 1e-2);
    driver->pump(0.5);
    // Dragging to the right brings in the left neighbour, so the choice goes from 2 to 1 and the
    // page follows the bar.
    EXPECT_EQ(bar->getCurrentIndex(), 1);
    EXPECT_EQ(screen->getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(bar->getCells()[1]->getPositionX(), CENTER_X);
}

TEST_F(HomeScreenTest, ASingleTermIsDampedAtOnceBothWaysAndSnapsBack) {
    ZKHome* screen = bootWith({{"90", "8.0", "8.5", "9.0", "P90"}});
    DaySelBar* bar = screen->getDayBar();
    for (const float designDx : {300.0f, -300.0f}) {
        // The start lies on the side away from the drag, 300 to 600 or 780 to 480, which keeps the
        // finger inside the 1080 pixel design width.
        const float from = designDx > 0 ? 300 : 780;
        const float cellAtRelease =
            dragAndReadAtRelease(bandPoint(from, 0.5f), bandPoint(from + designDx, 0.5f),
                                 [&] { return bar->getCells()[0]->getPositionX(); });
        // With no neighbour on either side the usual third is damped by 0.3 from the first pixel:
        // 300 / 3 * 0.3 gives 30 design pixels.
        EXPECT_NEAR(cellAtRelease, CENTER_X + 0.3f * designDx / 3 * SCALE, 1e-2) << designDx;
        driver->pump(0.5);
        EXPECT_FLOAT_EQ(bar->getCells()[0]->getPositionX(), CENTER_X) << designDx;
        EXPECT_FLOAT_EQ(screen->getPages()[0]->getPositionX(), 0) << designDx;
    }
}

struct BuyCase {
    const char* name;
    bool signedIn;
    const char* idCard;
    ZKID opens;
    engine::Value arg;
};

void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeBuyTest : public HomeTest, public ::testing::WithParamInterface<BuyCase> {
  protected:
    // Tapping "购买" on the middle product, the first one shown when the last is sold out.
    void buy(const BuyCase& c) {
        bootWith(threeProducts(""));
        if (c.signedIn) signIn(c.idCard);
        // Drops the screens noted during the boot, so that what is left was opened by the tap.
        opened.clear();
        tapText("购买");
        driver->pump(0.5);
        // The event name contains the period of the product bought, 90 for the middle one, and is
        // recorded for visitors and users without identity too.
        EXPECT_EQ(host->umengEvents(), std::vector<std::string>{"c_1_0_0_hp_90buy"});
    }
};

TEST_P(HomeBuyTest, BuyingOpensTheStepTheUserNeeds) {
    const BuyCase& c = GetParam();
    buy(c);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, c.opens);
    EXPECT_EQ(opened[0].arg, c.arg);
}

INSTANTIATE_TEST_SUITE_P(
    Users, HomeBuyTest,
    ::testing::Values(BuyCase{"Visitor", false, "", ZKID_SIGN_PHONE, engine::Value::null()},
                      BuyCase{"Verified", true, "110101199003070000", ZKID_PURCHASE,
                              engine::Value(engine::IntValueMap{{1, engine::Value(1)}})}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test on a parameterized fixture has no parameter to read. That works because buy() takes
// its case as an argument and does not call GetParam().
TEST_F(HomeBuyTest, AUserWithoutIdentityIsAskedToVerifyFirst) {
    buy({"WithoutIdentity", true, "", ZKID_NONE, engine::Value::null()});
    EXPECT_TRUE(opened.empty());
    ASSERT_NE(main->getMsgBox(), nullptr);
    EXPECT_EQ(main->getMsgBox()->getKind(), MSG_ICON);
    EXPECT_TRUE(driver->hasText("身份验证"));
    tapText("立即认证");
    driver->pump(0.5);
    // The verification screen opens only from the box's button; until then the list of opened
    // screens is empty.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_ID_CARD);
}

TEST_F(HomeScreenTest, ASoldOutProductCannotBeBoughtButCanBeCalculated) {
    ZKHome* screen = bootWith(threeProducts(""));
    tapText("180天");
    driver->pump(0.5);
    ASSERT_EQ(screen->getCurrentIndex(), 2);
    EXPECT_EQ(screen->getBuyButton()->getTitleText(), "售罄");
    EXPECT_FALSE(screen->getBuyButton()->isEnabled());
    // The calculator button looks dimmed as well but still works, so its look must not be taken
    // for its state.
    EXPECT_FALSE(screen->getCalcButton()->isBright());
    opened.clear();
    // The middle of the button is worked out in its own coordinates and turned into world ones,
    // because the driver taps world points.
    tap(screen->getBuyButton()->convertToWorldSpace({screen->getBuyButton()->getContentSize().width / 2,
                                                     screen->getBuyButton()->getContentSize().height / 2}));
    driver->pump(0.5);
    EXPECT_TRUE(opened.empty());
    tap(screen->getCalcButton()->getPosition());
    driver->pump(0.5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_CALC);
    // The calculator is told the index of the product in view, here 2. The event list holds its
    // tap alone, so the dead buy button recorded nothing.
    EXPECT_EQ(opened[0].arg, engine::Value(2));
    EXPECT_EQ(host->umengEvents(), std::vector<std::string>{"c_1_0_0_hp_calcul"});
}

TEST_F(HomeScreenTest, TheTopBarAndTheGuaranteeLineOpenTheirScreens) {
    bootWith(threeProducts());
    opened.clear();
    tapText("介绍");
    driver->pump(0.5);
    tapText("注册");
    driver->pump(0.5);
    // The line's button lies over the text, so the tap goes to the point the text is drawn at.
    HomePage* page = home()->getPages()[home()->getCurrentIndex()].get();
    const auto guarantee = testing_support::labelsShowing(*page, "本息担保，安全无忧");
    ASSERT_EQ(guarantee.size(), 1u);
    tap(page->convertToWorldSpace(guarantee[0]->getPosition()));
    driver->pump(0.5);
    // The web screen takes its title under key 11 and its address under key 1. The top bar and the
    // guarantee line must both send exactly this map.
    const engine::Value introduction(
        engine::IntValueMap{{11, engine::Value("Tolvar介绍")},
                            {1, engine::Value(std::string(kTestWebBase) + "/agreement/introduction.html")}});
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].id, ZKID_WEB);
    EXPECT_EQ(opened[0].arg, introduction);
    EXPECT_EQ(opened[1].id, ZKID_SIGN_PHONE);
    EXPECT_EQ(opened[2].id, ZKID_WEB);
    EXPECT_EQ(opened[2].arg, introduction);
    // Two events for three taps: both ways to the introduction record the same one, and the tap on
    // the registration text records none.
    EXPECT_EQ(host->umengEvents(), (std::vector<std::string>{"c_1_0_0_hp_intro", "c_1_0_0_hp_intro"}));
}

}  // namespace
}  // namespace tolvar::home_testing
