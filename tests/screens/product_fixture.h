#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "tests/screens/screen_fixture.h"

namespace tolvar::product_testing {

using app_testing::signedAnswer;
using screen_testing::Opened;

inline constexpr const char* kProductsPath = "/dyh/invest_money.bl";

// One product as the service lists it, with tier bounds in units of 10,000 yuan.
struct Product {
    std::string period;
    std::string lRate;
    std::string mRate;
    std::string hRate;
    std::string pid;
    std::string realInvestDays;
    std::string low = "3";
    std::string hight = "10";
};

inline std::string productsJson(const std::vector<Product>& products) {
    std::string json = "[";
    for (const Product& p : products) {
        if (json.size() > 1) json += ",";
        json += R"({"period":")" + p.period + R"(","lRate":")" + p.lRate + R"(","mRate":")" + p.mRate +
                R"(","hRate":")" + p.hRate + R"(","nextDate":"2026-12-25","endDate":"2027-03-25",)" +
                R"("realInvestDays":")" + p.realInvestDays + R"(","hight":")" + p.hight + R"(","middle":")" +
                p.hight + R"(","low":")" + p.low + R"(","pid":")" + p.pid + R"("})";
    }
    return json + "]";
}

// Four terms; the longest is sold out, so the home screen starts on the 180-day product (index 2).
inline std::vector<Product> fourProducts() {
    return {{"30", "7", "7.5", "8", "P30", "30"},
            {"90", "7.2", "8.5", "9", "P90", "89"},
            {"180", "9.5", "10", "10.5", "P180", "180"},
            {"360", "10.5", "11", "11.5", "", "360"}};
}

// The whole app booted headless onto the home screen with the products answered. Only the screens
// of `made` are built; every screen the navigator is asked for is noted in `opened`.
class ProductTest : public screen_testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        app_testing::forgetUser();
        ZKDATA::setIdCardNo("");
        ZKDATA::setHasTradePw("N");
        ZKDATA::getInvestInfo().clear();
        ZKDATA::needUpdateInvest = true;
    }

    void TearDown() override {
        ScreenTest::TearDown();
        ZKDATA::getInvestInfo().clear();
        app_testing::forgetUser();
        ZKDATA::setIdCardNo("");
        ZKDATA::setHasTradePw("N");
    }

    void bootOnHome(const std::vector<Product>& products = fourProducts()) {
        const auto booted = bootApp();
        ASSERT_TRUE(booted.ok()) << booted.message();
        main->setLayerFactory([this](ZKID id, const engine::Value& arg) -> ZKLayer* {
            opened.push_back({id, arg});
            return made.count(id) != 0 ? __createZKLayer(id, arg) : nullptr;
        });
        driver->pump(2.5);
        if (signedIn_) applyUser();
        ASSERT_TRUE(driver->answer(kProductsPath, 200, signedAnswer(productsJson(products))).ok());
        driver->pump(0.3);
        ASSERT_EQ(main->getCurLayerID(), ZKID_HOME);
    }

    // A signed-in user with `idCard` ("" before the identity check); before the boot, from the boot on.
    void signIn(const std::string& idCard = "110101199001011237") {
        signedIn_ = true;
        idCard_ = idCard;
        if (main != nullptr) applyUser();
    }

    void tapText(const std::string& text) {
        const auto tapped = driver->tapText(text);
        ASSERT_TRUE(tapped.ok()) << tapped.message();
    }

    void type(const std::string& text) {
        const auto typed = driver->typeText(text);
        ASSERT_TRUE(typed.ok()) << typed.message();
        driver->pumpFrames(1);
    }

    // The screens the navigator was asked for, in order.
    std::vector<ZKID> openedIds() const {
        std::vector<ZKID> ids;
        for (const Opened& o : opened)
            ids.push_back(o.id);
        return ids;
    }

    std::set<ZKID> made = {ZKID_HOME};

  private:
    void applyUser() {
        ZKDATA::setMobileNo("13800138000");
        ZKDATA::setUserNm("TVabcdefghij");
        ZKDATA::setIdCardNo(idCard_);
    }

    bool signedIn_ = false;
    std::string idCard_;
};

}  // namespace tolvar::product_testing
