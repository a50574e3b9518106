#include <string>

#include "core/bridge/ZKUtils.h"
#include "core/data/ZKDATA.h"
#include "core/net/ZKEndpoints.h"
#include "host/desktop/tour/TourPages.h"
#include "host/desktop/tour/TourSteps.h"

namespace host::tour {
namespace {

// The service's version answer naming `latest`; unsigned, so the tour needs no signing key.
std::string versionAnswer(const std::string& latest) {
    return R"({"code":101,"cVal":"","body":{"statusCode":"version","latestVersion":")" + latest +
           R"(","downLink":")" + tolvar::webBase() + R"(/app.bl"}})";
}

// The about screen once the service has answered its version check with `latest`.
testing_support::Outcome reachAbout(testing_support::AppDriver& driver, const std::string& latest,
                                    const std::string& shown) {
    if (auto reached = reachPushed(driver, tolvar::ZKID_ABOUT_US, engine::Value::null(), "检查更新");
        !reached)
        return reached;
    if (auto answered = driver.answer(tolvar::PATH_CHECK_VERSION, 200, versionAnswer(latest)); !answered)
        return answered;
    driver.pumpFrames(2);
    return driver.expectText(shown);
}

testing_support::Outcome reachAboutLatest(testing_support::AppDriver& driver) {
    return reachAbout(driver, tolvar::ZKUtils::getCurAppVersion(), "已是最新版");
}

// A newer version: the badge on the version row and the upgrade box over the screen.
testing_support::Outcome reachAboutNewVersion(testing_support::AppDriver& driver) {
    return reachAbout(driver, "9.9.9", "立刻升级");
}

// The simulator's share sheet, opened by the about screen's "推荐给好友" of a user with a share code.
testing_support::Outcome reachShareSheet(testing_support::AppDriver& driver) {
    if (auto about = reachAboutLatest(driver); !about) return about;
    tolvar::ZKDATA::setShareCode("654321");
    if (auto tapped = driver.tapText("推荐给好友"); !tapped) return tapped;
    driver.pumpFrames(2);
    return driver.expectText("分享到");
}

testing_support::Outcome reachServiceCode(testing_support::AppDriver& driver) {
    return reachPushed(driver, tolvar::ZKID_SERVICE_CODE, engine::Value::null(), "填写服务码");
}

}  // namespace

std::vector<TourScreen> infoTourScreens() {
    return {
        {"about", tolvar::ZKID_ABOUT_US, "AboutUs", reachAboutLatest},
        {"about-new-version", tolvar::ZKID_ABOUT_US, "AboutUs", reachAboutNewVersion},
        {"share-sheet", tolvar::ZKID_ABOUT_US, "AboutUs", reachShareSheet},
        {"service-code", tolvar::ZKID_SERVICE_CODE, "ServiceCode", reachServiceCode},
    };
}

}  // namespace host::tour
