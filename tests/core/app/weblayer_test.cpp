/*
 * Follows the web screen through its life inside the navigator: opened from home, covered by
 * another screen, revealed again and left. The page view exists just while the screen stands still
 * in front; it is made when a slide ends and dropped after the slide that hides the screen. The
 * tests therefore advance time in steps of 0.1 and 0.2 seconds to look both during and after a
 * slide. The driver holds each page request until the test answers it, so the moment of loading is
 * under the test's control.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/app/TopBar.h"
#include "core/app/WebLayer.h"
#include "engine/ui/WebView.h"
#include "frame_fixture.h"

namespace tolvar::frame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kPage = "http://web.test/agreement/questions.html";
// The title element says "ignored" so that a test can tell whether it leaks into the shown text;
// the heading and the paragraph are what should appear.
constexpr const char* kPageHtml =
    "<html><head><title>ignored</title></head><body><h1>常见问题</h1><p>如何充值？</p></body></html>";

engine::Value webArgument(const std::string& address, const std::string& title) {
    return engine::Value(engine::IntValueMap{{WebLayer::kArgAddress, engine::Value(address)},
                                             {WebLayer::kArgTitle, engine::Value(title)}});
}

// The app booted past the splash onto a probe home screen; the web screen is the app's own.
class WebLayerTest : public FrameTest {
  protected:
    // The factory is replaced after boot() but before time advances, so the home screen that
    // follows the splash is already a probe. Splash and web stay real; any other screen pushed
    // later, such as ZKID_LOGIN, is a probe too. The ASSERT stops a test that would otherwise
    // start from the wrong screen.
    void SetUp() override {
        FrameTest::SetUp();
        main = boot();
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            if (id == ZKID_SPLASH || id == ZKID_WEB) return __createZKLayer(id, arg);
            return ProbeLayer::create(id, "screen" + std::to_string(id), &hooks, arg);
        });
        pump(2.5);
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
    }

    // Gives null when the current screen is not a WebLayer, so callers check the result before
    // using it.
    WebLayer* openWeb(const engine::Value& arg) {
        main->pushLayer(ZKID_WEB, arg, false);
        return dynamic_cast<WebLayer*>(main->getCurLayer());
    }

    // Lists the paths of the page requests still waiting, in the order the driver holds them. A
    // request that has been answered no longer counts, which is why the list can be empty again
    // while a page is shown.
    std::vector<std::string> pagePaths() const {
        std::vector<std::string> paths;
        for (const auto& request : driver->requests())
            if (request.tag == "webview") paths.push_back(request.path);
        return paths;
    }

    // Passes on the driver's own message when the text is missing.
    void expectShown(const std::string& text) const {
        const auto shown = driver->expectText(text);
        EXPECT_TRUE(shown.ok()) << shown.message();
    }

    ZKMain* main = nullptr;
};

// The screen is made without the navigator here, so no slide ever ends: the address is already
// stored, but there is no view yet.
TEST_F(WebLayerTest, TheFactoryMakesTheWebScreenWithItsPageAddress) {
    ZKLayer* screen = __createZKLayer(ZKID_WEB, webArgument(kPage, "帮助"));
    auto* web = dynamic_cast<WebLayer*>(screen);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->getZKID(), ZKID_WEB);
    EXPECT_EQ(web->getPageAddress(), kPage);
    EXPECT_EQ(web->getWebView(), nullptr);
}

TEST_F(WebLayerTest, ThePageAppearsOnlyOnceTheSlideHasEnded) {
    WebLayer* web = openWeb(webArgument(kPage, "帮助"));
    ASSERT_NE(web, nullptr);
    // At 0.1 s the slide is still running, so neither view nor request may exist. The further 0.2
    // s takes it past its end.
    pump(0.1);
    EXPECT_EQ(web->getWebView(), nullptr);
    EXPECT_THAT(pagePaths(), IsEmpty());

    pump(0.2);
    engine::WebView* view = web->getWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), web);
    EXPECT_EQ(view->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(view->getAnchorPoint(), engine::Vec2(0, 0));
    // The view fills the space below the top bar and is one unit taller, so it reaches one unit
    // into the bar's height.
    EXPECT_EQ(view->getContentSize(), engine::Size(SCREEN_W, SCREEN_H - TOP_H + 1));
    EXPECT_THAT(pagePaths(), ElementsAre("/agreement/questions.html"));

    ASSERT_TRUE(driver->answer(kPage, 200, kPageHtml).ok());
    frame();
    expectShown("常见问题");
    expectShown("如何充值？");
    EXPECT_FALSE(driver->hasText("ignored"));
}

TEST_F(WebLayerTest, TheTopBarShowsTheCallersTitleWithTheBackArrow) {
    openWeb(webArgument(kPage, "注册协议"));
    // The title is checked while the page is still unanswered, so it can come from nothing but the
    // caller's argument.
    pump(0.3);
    expectShown("注册协议");
    EXPECT_TRUE(main->getTopBar()->isBackFlag());
    ASSERT_TRUE(driver->answer(kPage, 200, kPageHtml).ok());
}

TEST_F(WebLayerTest, BackLeavesTheScreenAndALateAnswerFindsNoPage) {
    WebLayer* web = openWeb(webArgument(kPage, "帮助"));
    pump(0.3);
    ASSERT_NE(web->getWebView(), nullptr);
    web->retain();  // kept to look at after the navigator lets go of it

    pressBack();
    pump(0.3);
    EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    EXPECT_EQ(web->getWebView(), nullptr);
    // Gives back the reference taken above, so the late answer arrives when the test no longer
    // holds the screen.
    web->release();

    // The driver still accepts this answer, which shows that the request was open when the screen
    // went away. The answer must then do nothing.
    ASSERT_TRUE(driver->answer(kPage, 200, kPageHtml).ok());
    frame();
    EXPECT_FALSE(driver->hasText("常见问题"));
}

TEST_F(WebLayerTest, ACoveredPageIsRemovedAndLoadedAgainWhenRevealed) {
    WebLayer* web = openWeb(webArgument(kPage, "帮助"));
    pump(0.3);
    ASSERT_TRUE(driver->answer(kPage, 200, kPageHtml).ok());
    frame();

    main->pushLayer(ZKID_LOGIN, engine::Value(), false);
    pump(0.1);
    EXPECT_NE(web->getWebView(), nullptr) << "the page goes only after the slide";
    pump(0.2);
    EXPECT_EQ(web->getWebView(), nullptr);
    EXPECT_FALSE(driver->hasText("常见问题"));

    // Revealing follows the same rule as opening: during the slide there is no view and no
    // request, and after it a new view asks for the same path again.
    main->popLayer(engine::Value(), true);
    pump(0.1);
    EXPECT_EQ(web->getWebView(), nullptr);
    EXPECT_THAT(pagePaths(), IsEmpty());
    pump(0.2);
    ASSERT_NE(web->getWebView(), nullptr);
    EXPECT_THAT(pagePaths(), ElementsAre("/agreement/questions.html"));
    // The second answer has a different text, so finding it proves that the page was loaded anew
    // and not kept from the first time.
    ASSERT_TRUE(driver->answer(kPage, 200, "<p>第二次</p>").ok());
    frame();
    expectShown("第二次");
}

TEST_F(WebLayerTest, AFailedPageShowsNothing) {
    WebLayer* web = openWeb(webArgument(kPage, "帮助"));
    pump(0.3);
    // The body is the normal page, so the empty view must result from the status 404 and not from
    // a lack of content.
    ASSERT_TRUE(driver->answer(kPage, 404, kPageHtml).ok());
    frame();
    ASSERT_NE(web->getWebView(), nullptr);
    EXPECT_THAT(web->getWebView()->getParagraphs(), IsEmpty());
    EXPECT_FALSE(driver->hasText("常见问题"));
}

// Addresses a web view must not open, and arguments missing the address.
TEST_F(WebLayerTest, NoPageIsFetchedForAnythingButAWebAddress) {
    // Each case fails in its own way: a scheme other than a web one, a web scheme with nothing
    // between the slashes and the path, an empty text, the number 7 in place of a text, and no map
    // at all.
    const struct {
        const char* name;
        engine::Value arg;
    } cases[] = {
        {"file", webArgument("file:///etc/passwd", "帮助")},
        {"script", webArgument("javascript:alert(1)", "帮助")},
        {"no host", webArgument("http:///agreement.html", "帮助")},
        {"empty", webArgument("", "帮助")},
        {"address not a string",
         engine::Value(engine::IntValueMap{{WebLayer::kArgAddress, engine::Value(7)}})},
        {"no argument", engine::Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebLayer* web = openWeb(c.arg);
        ASSERT_NE(web, nullptr);
        pump(0.3);
        // The view is made even for a refused address; it just stays empty. The next check takes
        // all requests and not just pagePaths(), so a request under any tag would fail it.
        ASSERT_NE(web->getWebView(), nullptr);
        EXPECT_THAT(web->getWebView()->getParagraphs(), IsEmpty());
        EXPECT_THAT(driver->requests(), IsEmpty());
        // Returns to home so that the next case starts from the same place.
        pressBack();
        pump(0.3);
        EXPECT_EQ(main->getCurLayerID(), ZKID_HOME);
    }
}

}  // namespace
}  // namespace tolvar::frame_testing
