#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/ZKDATA.h"
#include "tests/screens/account_fixture.h"

namespace tolvar::topup_testing {

using account_testing::StandInScreen;

inline constexpr const char* kMobileNo = "13812345678";
inline constexpr const char* kUserNm = "TVa1b2c3d4e5";

// The seventeen order fields in the payment sheet's order, as the service names them.
inline const std::vector<std::string> kOrderKeys = {
    "no_order",    "oid_partner", "busi_partner", "sign_type",  "notify_url", "acct_name",
    "name_goods",  "card_no",     "money_order",  "info_order", "risk_item",  "sign",
    "valid_order", "id_type",     "user_id",      "dt_order",   "id_no"};

// A signed order as the service writes it: each member named by its key, the account name in Chinese;
// without the member `omitted`, when given.
inline std::string orderAnswer(const std::string& noOrder = "TV20261224101500123456",
                               const std::string& omitted = "") {
    std::string info;
    for (const std::string& key : kOrderKeys) {
        if (key == omitted) continue;
        const std::string value = key == "no_order" ? noOrder : key == "acct_name" ? "王小明" : key + "-v";
        info += (info.empty() ? "" : ",") + ("\"" + key + "\":\"" + value + "\"");
    }
    return R"({"statusCode":"order_created","llPayPaymentInfo":{)" + info + "}}";
}

// The app booted onto a stand-in home screen with a verified user signed in; the home, web and
// balance screens are stand-ins, so reaching them sends nothing.
class TopupTest : public account_testing::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            if (id == ZKID_HOME || id == ZKID_WEB || id == ZKID_MY_BALANCE)
                return StandInScreen::create(id, arg);
            return __createZKLayer(id, arg);
        });
        ZKDATA::setMobileNo(kMobileNo);
        ZKDATA::setUserNm(kUserNm);
        ZKDATA::setRealNm("王小明");
        ZKDATA::setIdCardNo("110101199001011237");
        ZKDATA::setBindBankCard("N");
    }

    void TearDown() override {
        AccountTest::TearDown();
        ZKDATA::setRealNm("");
        ZKDATA::setIdCardNo("");
        ZKDATA::setBindBankCard("N");
    }

    // The service refuses the request with `message` (code 102).
    void refuse(const std::string& path, const std::string& message) {
        const auto answered =
            driver->answer(path, 200, app_testing::signedAnswer(R"({"errorMsg":")" + message + R"("})", 102));
        ASSERT_TRUE(answered.ok()) << answered.message();
        driver->pumpFrames(2);
    }

    bool shows(const std::string& text) const { return driver->hasText(text); }
    std::string onScreen() const { return ::testing::PrintToString(driver->visibleTexts()); }

    // The sheet ends and the app runs the frame that hears it, and the one its reaction runs in.
    void sheetEnds(const std::array<std::string, 7>& result) {
        host->deliverPaymentResult(result);
        driver->pumpFrames(2);
    }
};

}  // namespace tolvar::topup_testing
