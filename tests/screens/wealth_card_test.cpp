/*
 * Drives the card screen inside the whole booted app with canned network answers: the card list is
 * answered first, then the logo addresses its records name, and the result is checked by text, by
 * node and by screen pixel. openCard leaves the list request waiting, so a test has to answer it
 * before it can look at a panel. Logo answers go straight to the driver as raw bytes, while the
 * fixture's answer() first passes a JSON body through signedAnswer. The parameterised suites
 * repeat one set of steps over unusable logos and over list replies that yield no card.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/screens/wealth/MyCard.h"
#include "engine/render/FrameImage.h"
#include "host/driver/TempFolder.h"
#include "tests/screens/wealth_fixture.h"

namespace tolvar::wealth_testing {
namespace {

constexpr const char* kCardListPath = "/user/bankCardList.bl";
constexpr const char* kLogoUrl = "https://web.test/img/bank/01020000.png";

// Builds one record; callers add the brackets and commas of the list. The arguments are joined in
// unescaped, so a quote or backslash in them would break the JSON.
std::string cardJson(const std::string& logo, const std::string& bank, const std::string& number) {
    return R"({"bankPic":")" + logo + R"(","bankCode":"01020000","bankNm":")" + bank + R"(","bankCardNo":")" +
           number + R"("})";
}

// A 60 x 30 picture in one colour, as a PNG file's bytes.
std::string pngBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The encoder writes to a path, so the bytes take a detour through a file. The returned string
    // is filled before the locals are destroyed, and the stream, declared later, closes before the
    // folder goes.
    testing_support::TempFolder folder;
    std::vector<std::uint8_t> rgba;
    // 1800 pixels of four bytes make 7200 bytes. Alpha 255 keeps the picture opaque, so a pixel
    // read from the screen can equal the colour exactly.
    for (int i = 0; i < 60 * 30; ++i)
        rgba.insert(rgba.end(), {r, g, b, 255});
    const auto path = (folder.path() / "logo.png").string();
    EXPECT_TRUE(engine::saveRgbaPng(rgba.data(), 60, 30, path));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CardTest : public WealthTest {
  protected:
    // Returns null when the layer on top is not the card screen. EXPECT_NE records that but does
    // not stop the test, which is why callers assert on the pointer again.
    MyCard* openCard() {
        boot({ZKID_MY_CARD});
        main->pushLayer(ZKID_MY_CARD, engine::Value::null(), false);
        driver->pump(0.3);
        auto* card = dynamic_cast<MyCard*>(main->getCurLayer());
        EXPECT_NE(card, nullptr);
        return card;
    }

    // The screen pixel under the logo's place on the first panel.
    engine::Rgba logoPixel(MyCard& card) {
        // Scene y grows upwards and image rows grow downwards, so y is subtracted from 1920, the
        // height of boot's default window: a panel with minY 1000 is sampled at row 1920 - 1170 =
        // 750. Panel 0 must exist, as it is dereferenced unchecked.
        const engine::Rect panel = testing_support::worldRect(*card.getPanel(0));
        const engine::FrameImage image = driver->capture();
        return image.pixel(static_cast<int>(panel.midX()), static_cast<int>(1920 - (panel.minY() + 170)));
    }
};

TEST_F(CardTest, TheCardShowsItsNumberTheLogoTheServiceServesAndTheHotline) {
    MyCard* card = openCard();
    ASSERT_NE(card, nullptr);
    answer(kCardListPath, "[" + cardJson(kLogoUrl, "工商银行", "6222 **** **** 1234") + "]");
    ASSERT_TRUE(driver->hasText("6222 **** **** 1234"));
    ASSERT_TRUE(driver->hasText(MyCard::kUnbindNote));
    ASSERT_TRUE(driver->hasText("客服 400-1234567"));
    EXPECT_FALSE(driver->hasText(MyCard::kNoCardText));

    // Sampled only to be printed if the later comparison fails; nothing is asserted about it.
    const engine::Rgba before = logoPixel(*card);
    ASSERT_TRUE(driver->answer(kLogoUrl, 200, pngBytes(200, 0, 20)).ok());
    driver->pumpFrames(2);
    ASSERT_NE(card->getLogo(0), nullptr);
    EXPECT_FLOAT_EQ(card->getLogo(0)->getContentSize().width, 60);
    const engine::Rgba drawn = logoPixel(*card);
    EXPECT_EQ(drawn, (engine::Rgba{200, 0, 20, 255})) << "white before: " << int(before.r);

    tapText("客服 400-1234567");
    const auto calls = host->callsOf("callServiceNum");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"400-1234567"});
}

TEST_F(CardTest, OfTwoCardsTheFirstOfTheAnswerIsSeen) {
    MyCard* card = openCard();
    ASSERT_NE(card, nullptr);
    answer(kCardListPath, "[" + cardJson("https://web.test/a.png", "工商银行", "6222 **** **** 1111") + "," +
                              cardJson("https://web.test/b.png", "建设银行", "6217 **** **** 2222") + "]");
    ASSERT_EQ(card->getRecords().size(), 2u);
    // The records are kept in reverse order of the answer: index 0 holds the second card, 2222.
    // The pixel check below still expects green, the colour served for the first card's a.png.
    EXPECT_EQ(card->getRecords()[0].at("bankCardNo"), "6217 **** **** 2222");
    ASSERT_TRUE(driver->answer("https://web.test/a.png", 200, pngBytes(0, 120, 0)).ok());
    ASSERT_TRUE(driver->answer("https://web.test/b.png", 200, pngBytes(0, 0, 200)).ok());
    driver->pumpFrames(2);
    // The later panel lies over the earlier: the answer's first card, with its logo.
    EXPECT_EQ(logoPixel(*card), (engine::Rgba{0, 120, 0, 255}));
}

// When transferFails is set, body is the error message handed to driver->fail and status goes
// unused; otherwise both form the HTTP answer.
struct BadLogo {
    const char* what;
    int status;
    std::string body;
    bool transferFails;
};

class BadLogoTest : public CardTest, public testing::WithParamInterface<BadLogo> {};

TEST_P(BadLogoTest, LeavesTheCardWithoutALogo) {
    MyCard* card = openCard();
    ASSERT_NE(card, nullptr);
    answer(kCardListPath, "[" + cardJson(kLogoUrl, "工商银行", "6222 **** **** 1234") + "]");
    const BadLogo& bad = GetParam();
    if (bad.transferFails) {
        ASSERT_TRUE(driver->fail(kLogoUrl, bad.body).ok());
    } else {
        ASSERT_TRUE(driver->answer(kLogoUrl, bad.status, bad.body).ok());
    }
    driver->pumpFrames(2);
    EXPECT_EQ(card->getLogo(0), nullptr);
    EXPECT_TRUE(driver->hasText("6222 **** **** 1234"));
    EXPECT_TRUE(driver->hasText("客服 400-1234567"));
    EXPECT_EQ(main->getMsgBox(), nullptr) << "a logo is no business of the user's";
}

// TooLarge is 2097153 bytes, one more than 2 MiB, but its x's are no picture either, so the limit
// itself is pinned by the separate test with a real PNG. The what strings become test names, so
// they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Logos, BadLogoTest,
    testing::Values(BadLogo{"NotAPicture", 200, "<html>not found</html>", false},
                    BadLogo{"TooLarge", 200, std::string(2 * 1024 * 1024 + 1, 'x'), false},
                    BadLogo{"Missing", 404, "", false}, BadLogo{"TimedOut", 0, "Timeout was reached", true},
                    BadLogo{"Refused", 0, "Could not connect to server", true}),
    [](const testing::TestParamInfo<BadLogo>& info) { return std::string(info.param.what); });

TEST_F(CardTest, AnOversizedPictureIsNotDecodedEvenWhenValid) {
    MyCard* card = openCard();
    ASSERT_NE(card, nullptr);
    answer(kCardListPath, "[" + cardJson(kLogoUrl, "工商银行", "6222 **** **** 1234") + "]");
    std::string big = pngBytes(200, 0, 20);
    // Zero bytes after the PNG's end leave the picture itself intact, so its size of 2097153 bytes
    // is what has to keep it from becoming a logo.
    big.resize(2 * 1024 * 1024 + 1, '\0');
    ASSERT_TRUE(driver->answer(kLogoUrl, 200, big).ok());
    driver->pumpFrames(2);
    EXPECT_EQ(card->getLogo(0), nullptr);
}

struct NoCard {
    const char* what;
    bool fails;
    std::string body;
};

class NoCardTest : public CardTest, public testing::WithParamInterface<NoCard> {};

TEST_P(NoCardTest, OnlySaysThereIsNoCard) {
    MyCard* card = openCard();
    ASSERT_NE(card, nullptr);
    const NoCard& c = GetParam();
    if (c.fails) {
        ASSERT_TRUE(driver->fail(kCardListPath, "Could not connect to server").ok());
        driver->pumpFrames(2);
        // A failed request may put up a message box. It is closed if present, and the test does
        // not insist on either outcome.
        if (main->getMsgBox() != nullptr) main->removeMsgBox();
    } else {
        answer(kCardListPath, c.body);
    }
    driver->pumpFrames(1);
    ASSERT_TRUE(driver->hasText(MyCard::kNoCardText));
    EXPECT_FALSE(driver->hasText(MyCard::kUnbindNote));
    EXPECT_FALSE(driver->hasText("客服 400-1234567"));
    EXPECT_EQ(card->getPanel(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, NoCardTest,
                         testing::Values(NoCard{"EmptyList", false, "[]"},
                                         NoCard{"NotAList", false, R"({"a":1})"}, NoCard{"Failed", true, ""}),
                         [](const testing::TestParamInfo<NoCard>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(CardTest, ALogoArrivingAfterTheScreenClosedIsDropped) {
    MyCard* card = openCard();
    ASSERT_NE(card, nullptr);
    answer(kCardListPath, "[" + cardJson(kLogoUrl, "工商银行", "6222 **** **** 1234") + "]");
    // The logo request is still waiting when the screen is popped. The card pointer must not be
    // used from here on, since its screen may be gone.
    main->popLayer(engine::Value::null(), true);
    driver->pump(0.5);
    // Back on the home screen its list is requested anew and answered first; the logo then arrives
    // with no card screen on top, and three frames give a late use of it the chance to show.
    ASSERT_TRUE(driver->answer("/dyh/invest_money.bl", 200, signedAnswer("[]")).ok());
    ASSERT_TRUE(driver->answer(kLogoUrl, 200, pngBytes(200, 0, 20)).ok());
    driver->pumpFrames(3);
    EXPECT_NE(main->getCurLayerID(), ZKID_MY_CARD);
}

}  // namespace
}  // namespace tolvar::wealth_testing
