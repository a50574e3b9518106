/*
 * Runs the about screen in a headless app and checks how it treats the version service's answer.
 * Opening the screen sends a version check; once the test answers it, the screen compares the
 * installed and the offered version as weighted codes, then either reports the app as current or
 * dresses the version row and puts up an upgrade box. A download starts from that box, and only
 * for an acceptable address. Tests that loop over cases leave the screen after each one, so the
 * next case opens it afresh with its own request.
 */
#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/data/ZKDATA.h"
#include "core/screens/info/AboutUs.h"
#include "host/driver/SceneSearch.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::account_testing {
namespace {

using app_testing::kTestHotline;
using Call = RecordingHost::Call;

constexpr const char* kVersionPath = "/checkVersion.bl";
constexpr const char* kDownLink = "http://web.test/download/tolvar-9.apk";
constexpr const char* kUpgradeText = "应用有新版本，建议您立刻升级";

std::string versionBody(const std::string& latest, const std::string& downLink = kDownLink) {
    return R"({"statusCode":"version","latestVersion":")" + latest + R"(","downLink":")" + downLink + R"("})";
}

// The about screen over a stand-in home screen, the app installed at `installed`.
class AboutUsTest : public AccountTest {
  protected:
    // The installed version is in place before the screen opens, because opening already sends the
    // check. Host calls and opened screens are cleared afterwards, so later assertions see only
    // what the test itself triggers; the version request stays pending until answerVersion.
    AboutUs* openAbout(const std::string& installed = "1.2.3") {
        host->setVersion(installed);
        AboutUs* about = open<AboutUs>(ZKID_ABOUT_US);
        EXPECT_NE(about, nullptr);
        host->clear();
        opened.clear();
        return about;
    }

    // Answers the pending version check with `body`.
    void answerVersion(const std::string& body) { answer(kVersionPath, body); }

    // Counts instead of looking up, so that a badge added twice shows as 2 rather than passing as
    // found.
    int childrenNamed(const std::string& name) const {
        int count = 0;
        for (engine::Node* child : screen()->getVersionRow()->getChildren())
            count += child->getName() == name ? 1 : 0;
        return count;
    }

    // Null when another screen is on top, so it is used only between openAbout and the back arrow.
    AboutUs* screen() const { return dynamic_cast<AboutUs*>(main->getCurLayer()); }
};

TEST_F(AboutUsTest, OpeningAsksForTheLatestVersionOfTheAndroidApp) {
    openAbout();
    const auto sent = driver->requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, kVersionPath);
    EXPECT_EQ(sent[0].parameter("platform"), "2");
    EXPECT_EQ(sent[0].parameters.size(), 4u) << "platform, rn, ts and cVal only";
    answerVersion(versionBody("1.2.3"));
}

TEST_F(AboutUsTest, VersionCodesWeighTheThreePartsByTenThousandAndAHundred) {
    struct Case {
        const char* version;
        int code;
    };
    // 1.2.10 gives 10000 + 200 + 10 = 10210. Missing parts count as zero, which makes 2.0 equal to
    // 2.0.0, and a fourth part is ignored.
    const Case cases[] = {
        {"1.2.3", 10203}, {"1.2.10", 10210}, {"1.10.0", 11000}, {"1.9.9", 10909},   {"2.0", 20000},
        {"2.0.0", 20000}, {"3", 30000},      {"", 0},           {"1.2.3.4", 10203},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutUs::getVersionCode(c.version), c.code) << c.version;
}

TEST_F(AboutUsTest, ANewerVersionDressesTheVersionRowAndOffersTheUpgrade) {
    struct Case {
        const char* installed;
        const char* latest;
        bool newer;
    };
    // 1.2.10 (10210) beats 1.2.3 (10203), and 1.10.0 (11000) beats 1.9.9 (10909); a plain text
    // comparison would order both pairs the other way round. Equal codes offer nothing.
    const Case cases[] = {
        {"1.2.3", "1.2.10", true},
        {"1.10.0", "1.9.9", false},
        {"2.0", "2.0.0", false},
        {"1.0.0", "1.0.1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " against " + c.latest);
        openAbout(c.installed);
        answerVersion(versionBody(c.latest));
        EXPECT_EQ(msgBoxText(), c.newer ? kUpgradeText : "");
        EXPECT_EQ(driver->hasText("已是最新版"), !c.newer);
        EXPECT_EQ(driver->hasText(c.installed), c.newer)
            << "the installed version shows with the badge; on screen: "
            << ::testing::PrintToString(driver->visibleTexts());
        EXPECT_EQ(childrenNamed("arrow"), c.newer ? 1 : 0);
        EXPECT_EQ(childrenNamed("icon"), c.newer ? 1 : 0);
        EXPECT_EQ(screen()->getVersionRow()->isTouchEnabled(), c.newer);
        if (c.newer) tap("暂不");
        tapBackArrow();
        settle();
    }
}

TEST_F(AboutUsTest, TheUpgradeGoesToTheServicesDownloadAddress) {
    const std::string onTheApi = std::string(app_testing::kTestApiBase) + "/download/tolvar.apk";
    for (const std::string& downLink : {std::string(kDownLink), onTheApi}) {
        openAbout();
        answerVersion(versionBody("1.3.0", downLink));
        EXPECT_EQ(screen()->getDownloadAddress(), downLink);
        tap("立刻升级");
        // Comparing the whole list proves a single call carrying the link unchanged.
        EXPECT_EQ(host->callsOf("doUpgradeApp"), (std::vector<Call>{{"doUpgradeApp", {downLink}}}));
        EXPECT_EQ(main->getMsgBox(), nullptr);
        tapBackArrow();
        settle();
    }
}

TEST_F(AboutUsTest, LaterOrWithoutAnAddressNothingIsDownloaded) {
    struct Case {
        std::string downLink;
        const char* button;
    };
    // The first case declines a good address; the others agree to the upgrade but have no
    // acceptable address. The fourth link begins with the text of the web host's address and goes
    // on to a different host name, so a bare prefix comparison would let it through. The last one
    // names the web host with no path after it.
    const Case cases[] = {
        {kDownLink, "暂不"},
        {"", "立刻升级"},
        {"http://elsewhere.test/tolvar.apk", "立刻升级"},
        {"http://web.test.elsewhere.test/tolvar.apk", "立刻升级"},
        {"http://web.test", "立刻升级"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downLink + " " + c.button);
        openAbout();
        answerVersion(versionBody("1.3.0", c.downLink));
        tap(c.button);
        EXPECT_EQ(main->getMsgBox(), nullptr);
        EXPECT_TRUE(host->callsOf("doUpgradeApp").empty());
        tapBackArrow();
        settle();
    }
}

TEST_F(AboutUsTest, CheckingAgainAsksAgainAndOffersAgainWithoutASecondBadge) {
    openAbout();
    answerVersion(versionBody("1.3.0"));
    tap("暂不");
    tap("检查更新");
    // The first check is already answered, so the single path here is the one the tap on the row
    // sent. The row takes the tap because 1.3.0 (10300) is newer than 1.2.3 (10203).
    ASSERT_EQ(sentPaths(), std::vector<std::string>{kVersionPath});
    answerVersion(versionBody("1.3.1"));
    EXPECT_EQ(msgBoxText(), kUpgradeText);
    EXPECT_EQ(childrenNamed("arrow"), 1);
    EXPECT_EQ(childrenNamed("icon"), 1);
    tap("立刻升级");
    EXPECT_EQ(host->callsOf("doUpgradeApp").size(), 1u);
}

TEST_F(AboutUsTest, TheVersionRowAsksNothingUntilANewerVersionIsKnown) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"up to date", 200, signedAnswer(versionBody("1.2.3"))},
        {"service unreachable", 500, ""},
        {"refused", 200, signedAnswer(R"({"errorMsg":"请求参数错误"})", 102)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAbout();
        ASSERT_TRUE(driver->answer(kVersionPath, c.status, c.body).ok());
        driver->pumpFrames(2);
        // The caption of the closing button depends on the failure: 确定 when the service cannot be
        // reached, 关闭 when it answers with a refusal.
        if (main->getMsgBox() != nullptr) tap(c.status == 500 ? "确定" : "关闭");
        tapNode(screen()->getVersionRow());
        EXPECT_TRUE(driver->requests().empty());
        EXPECT_EQ(childrenNamed("arrow"), 0);
        tapBackArrow();
        settle();
    }
}

TEST_F(AboutUsTest, AnswersMissingTheirMembersOfferNoUpgrade) {
    // Covers missing members, wrong types, a null and an answer that is no object at all. Were the
    // number 10203 read as version text, it would weigh 10203 x 10000 and count as newer than
    // 1.2.3, so a value that is not a string has to mean no version.
    const char* bodies[] = {
        R"({})",
        R"({"latestVersion":10203,"downLink":7})",
        R"({"latestVersion":null})",
        R"([])",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        openAbout();
        answerVersion(body);
        EXPECT_EQ(main->getMsgBox(), nullptr);
        EXPECT_TRUE(driver->hasText("已是最新版"));
        EXPECT_EQ(screen()->getDownloadAddress(), "");
        tapBackArrow();
        settle();
    }
}

TEST_F(AboutUsTest, TheRowsCallServiceOpenFeedbackQuestionsAndTheShareMenu) {
    // Static data that outlives the test, hence the reset at its end.
    ZKDATA::setShareCode("246810");
    openAbout();
    answerVersion(versionBody("1.2.3"));
    EXPECT_TRUE(driver->hasText(kTestHotline));
    host->clear();

    tap("联系客服");
    tap("用户反馈");
    // Compares the complete record in order: the usage event goes out before the feedback page is
    // shown, and a further host call would fail the test.
    EXPECT_EQ(host->calls(), (std::vector<Call>{{"callServiceNum", {kTestHotline}},
                                                {"sendUmengEvent", {"c_1_0_0_info_current"}},
                                                {"showUmengFeedback", {}}}));

    tap("推荐给好友");
    ASSERT_EQ(host->shareMenus().size(), 1u);
    EXPECT_EQ(host->shareMenus()[0].platforms, (std::vector<int>{22, 23, 19}));
    EXPECT_EQ(host->shareMenus()[0].content.at("url"), "http://web.test/app.bl?shareCode=246810");

    tap("常见问题");
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ZKID_WEB);
    // The web screen takes a map with integer keys: 11 carries the title and 1 the address.
    const auto& page = opened[0].arg.asIntKeyMap();
    EXPECT_EQ(page.at(11).asString(), "常见问题");
    EXPECT_EQ(page.at(1).asString(), std::string(kTestWebBase) + "/agreement/questions.html");
    EXPECT_TRUE(driver->requests().empty());
    ZKDATA::setShareCode("");
}

TEST_F(AboutUsTest, RowsStackBelowTheIntroductionAndTheBadgeFollowsTheRowText) {
    openAbout();
    answerVersion(versionBody("1.3.0"));
    tap("暂不");
    const auto labelShowing = [&](const std::string& text) -> const engine::Label* {
        const auto labels = testing_support::labelsShowing(*driver->scene(), text);
        EXPECT_EQ(labels.size(), 1u) << text;
        return labels.empty() ? nullptr : labels.front();
    };
    // Measures the label's parent, the row, rather than the text. y grows upwards, so a row's
    // centre minus that of the row below it is positive.
    const auto rowCentre = [&](const std::string& text) {
        const engine::Label* label = labelShowing(text);
        return label == nullptr ? 0.0f : testing_support::worldRect(*label->getParent()).midY();
    };
    const char* rows[] = {"联系客服", "用户反馈", "检查更新", "常见问题", "推荐给好友"};
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(rowCentre(rows[i - 1]) - rowCentre(rows[i]), 175.0f, 0.5f) << rows[i];

    const engine::Label* text = labelShowing("检查更新");
    const engine::Node* badge = screen()->getVersionRow()->getChildByName("icon");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(badge, nullptr);
    // The gap is tied to the right edge of the text, so the badge moves along if the label's width
    // changes.
    EXPECT_NEAR(badge->getPositionX(), text->getBoundingBox().maxX() + 30.0f, 1.0f);
    EXPECT_EQ(badge->getPositionY(), 85.0f);
}

}  // namespace
}  // namespace tolvar::account_testing
