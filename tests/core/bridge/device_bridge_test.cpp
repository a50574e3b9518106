/*
 * Calls the static functions of ZKUtils and looks at what arrives at a recording host that stands
 * in for the device. The recorder keeps the name and arguments of each call in order, and keeps
 * share menus separately with their content. Share outcomes travel the other way: the test
 * finishes a share on the host and reads the log. The share code lives in ZKDATA, which is static,
 * so tests that set it put it back to empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bridge/ZKUtils.h"
#include "core/bridge/testing/RecordingHost.h"
#include "core/data/ZKDATA.h"
#include "tests/core/net/proto_fixture.h"

namespace tolvar::proto_testing {
namespace {

using Call = RecordingHost::Call;

class DeviceBridgeTest : public ProtoTest {
  protected:
    void SetUp() override {
        ProtoTest::SetUp();
        manager();
    }
};

TEST_F(DeviceBridgeTest, HostCallsReachTheHostWithTheirArguments) {
    // Has to be set before the version is asked for below.
    host->setVersion("1.2.3");
    ZKUtils::callServiceNumber();
    ZKUtils::callEmpPhone("13912345678");
    ZKUtils::sendUmengEvent("c_1_0_0_login_login");
    ZKUtils::showUmengFeedback();
    EXPECT_EQ(ZKUtils::getCurAppVersion(), "1.2.3");
    ZKUtils::doUpgradeApp("http://web.test/tolvar-1.2.4.apk");
    // Comparing the whole list checks names, arguments and order, and also that nothing else was
    // called. Both phone functions end in callServiceNum: one with the configured hotline, the
    // other with the number it was given.
    EXPECT_EQ(host->calls(), (std::vector<Call>{
                                 {"callServiceNum", {kTestHotline}},
                                 {"callServiceNum", {"13912345678"}},
                                 {"sendUmengEvent", {"c_1_0_0_login_login"}},
                                 {"showUmengFeedback", {}},
                                 {"getVersionInfo", {}},
                                 {"doUpgradeApp", {"http://web.test/tolvar-1.2.4.apk"}},
                             }));
}

TEST_F(DeviceBridgeTest, WithoutAHostCallsDoNothingAndTheVersionIsEmpty) {
    // Takes the host away from the bridge, while the fixture still holds the recorder, so the last
    // check can show that no call slipped through to it.
    installHost(nullptr);
    ZKUtils::callServiceNumber();
    ZKUtils::sendUmengEvent("p_1_0_0_reg");
    ZKUtils::paymentWithSignOrder({{"no_order", "1"}});
    ZKUtils::shareTolvar();
    EXPECT_EQ(ZKUtils::getCurAppVersion(), "");
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(DeviceBridgeTest, PaymentOrderFieldsGoInTheSheetsOrderUnchanged) {
    // The host takes the payment fields as a plain list without names, so position alone tells
    // them apart. This is the order it expects.
    const std::vector<std::string> keys = {
        "no_order",    "oid_partner", "busi_partner", "sign_type",  "notify_url", "acct_name",
        "name_goods",  "card_no",     "money_order",  "info_order", "risk_item",  "sign",
        "valid_order", "id_type",     "user_id",      "dt_order",   "id_no"};
    ParamMap order;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Each value carries its position, for example money_order becomes "v8", so two swapped
        // fields would show. The account name is Chinese, to check that such text passes through
        // unchanged.
        const std::string value = keys[i] == "acct_name" ? "张三" : "v" + std::to_string(i);
        order[keys[i]] = value;
        expected.push_back(value);
    }
    ZKUtils::paymentWithSignOrder(order);
    EXPECT_TRUE(logged("send payWithSignOrderJNI() function..."));
    EXPECT_EQ(host->calls(), (std::vector<Call>{{"payWithSignOrder", expected}}));
}

TEST_F(DeviceBridgeTest, RealNameKeepsItsFirstCharacter) {
    struct Case {
        std::string name, masked;
    };
    // One asterisk replaces each UTF-16 unit after the first character. "张三丰" has three units and
    // gives "张**"; the last name has two characters but also three units, so it gives two
    // asterisks as well. A single character or an empty name stays as it is.
    const std::vector<Case> cases = {
        {"张三丰", "张**"},
        {"李", "李"},
        {"", ""},
        {"Ann", "A**"},
        {"欧阳娜娜", "欧***"},
        // A character outside the basic plane is two UTF-16 units.
        {"王\xF0\xA0\x80\x80", "王**"},
    };
    for (const auto& c : cases) {
        // encryptRealName changes the string it is given, so it works on a copy of the constant
        // case.
        std::string name = c.name;
        ZKUtils::encryptRealName(name);
        EXPECT_EQ(name, c.masked) << c.name;
    }
}

TEST_F(DeviceBridgeTest, PlatformIsAndroid) {
    EXPECT_EQ(ZKUtils::getPlatformStr(), "android");
}

TEST_F(DeviceBridgeTest, ShareMenuOffersThreePlatformsWithTheFullContent) {
    // The code has to be set before sharing, because it is built into the link, the title and the
    // text of the menu.
    ZKDATA::setShareCode("123456");
    ZKUtils::shareTolvar();
    ASSERT_EQ(host->shareMenus().size(), 1u);
    const auto& menu = host->shareMenus()[0];
    EXPECT_EQ(menu.platforms, (std::vector<int>{22, 23, 19}));
    EXPECT_EQ(menu.content, (ShareDict{
                                {"type", "2"},
                                {"url", "http://web.test/app.bl?shareCode=123456"},
                                {"title", "Tolvar-分享码：123456"},
                                {"content",
                                 "输入分享码：123456，即可获得200元体验金！高达10.5%的年化收益，"
                                 "灵活安全、保本保息的定期理财就在“Tolvar“"},
                                {"image", "http://web.test/img/tolvar.jpg"},
                            }));
    ZKDATA::setShareCode("");
}

// The menu content is built anew on each call. The first menu carries 111111; after the code is
// cleared the second link ends right after "shareCode=".
TEST_F(DeviceBridgeTest, EachShareUsesTheCurrentShareCode) {
    ZKDATA::setShareCode("111111");
    ZKUtils::shareTolvar();
    ZKDATA::setShareCode("");
    ZKUtils::shareTolvar();
    ASSERT_EQ(host->shareMenus().size(), 2u);
    EXPECT_EQ(host->shareMenus()[0].content.at("title"), "Tolvar-分享码：111111");
    EXPECT_EQ(host->shareMenus()[1].content.at("url"), "http://web.test/app.bl?shareCode=");
}

TEST_F(DeviceBridgeTest, ShareOutcomeIsOnlyLogged) {
    ZKUtils::shareTolvar();
    ASSERT_TRUE(host->finishShare(1, 22));
    EXPECT_TRUE(logged("share success!"));
    ZKUtils::shareTolvar();
    ASSERT_TRUE(host->finishShare(2, 23));
    EXPECT_TRUE(logged("share fail!"));
    // Empties the log first, so that the check below sees just what the third outcome writes.
    // Outcome 1 logs success, 2 logs failure and 3 logs nothing.
    logs.clear();
    ZKUtils::shareTolvar();
    ASSERT_TRUE(host->finishShare(3, 19));
    EXPECT_TRUE(logs.empty());
}

}  // namespace
}  // namespace tolvar::proto_testing
