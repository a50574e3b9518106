// Every screen's answer handling, fed through the test driver: the whole app runs headless with a user
// signed in, the input picks a screen and its arguments, and every request the screen sends is
// answered with the input's body. A body that parses as JSON arrives in an envelope signed with the
// app's key, so it passes the envelope check and reaches the screen's own reading of it; any other
// body arrives as it is.
//
// Input: byte 0 picks the screen, byte 1 how many argument strings follow (0: no arguments), then
// those strings one per line, then the body.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "core/app/ZKAppDelegate.h"
#include "core/app/ZKID.h"
#include "core/app/ZKMain.h"
#include "engine/net/InProcessTransport.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ServiceAnswers.h"

namespace {

using namespace tolvar;

constexpr double kSettle = 0.3;  // longer than a screen's slide
constexpr int kAnswerRounds = 4;
// What the home screen is told on arrival, so the screens that take a product by its index have one.
constexpr const char* kProducts =
    R"([{"period":"90","lRate":"8.0","mRate":"8.5","hRate":"9.0","nextDate":"2026-12-24","endDate":"2027-03-24",)"
    R"("realInvestDays":"90","hight":"0","middle":"100000","low":"30000","pid":"P90"}])";

class SignedInApp {
  public:
    SignedInApp() {
        app_testing::clearSettingsEnvironment();
        app_testing::forgetUser();
        host_ = std::make_unique<ScopedRecordingHost>();
        testing_support::DriverSettings settings = app_testing::headlessSettings();
        settings.reportProblem = [](const std::string&) {};
        driver_ = std::make_unique<testing_support::AppDriver>(std::move(settings));
        driver_->boot(createAppDelegate());
        ZKManager::getInstance()->setSettings(app_testing::testSettings());
        driver_->pump(2.5);
        answerAll(kProducts, true);
    }

    void visit(ZKID screen, const engine::Value& arg, const std::string& body) {
        signIn();
        navigator()->pushLayer(screen, arg, false);
        driver_->pump(kSettle);
        const bool signedBody = parsesAsJson(body);
        for (int round = 0; round < kAnswerRounds && !driver_->network()->pending().empty(); ++round) {
            answerAll(body, signedBody);
            driver_->pump(kSettle);
        }
        while (!driver_->network()->pending().empty())
            driver_->network()->fail(0, "Timeout was reached");
        driver_->pump(kSettle);
        backToHome();
    }

  private:
    static ZKMain* navigator() { return ZKManager::getInstance()->getZKMain(); }

    static bool parsesAsJson(const std::string& body) {
        rapidjson::Document document;
        document.Parse(body.c_str(), body.size());
        return !document.HasParseError();
    }

    // A screen may log the user out or lock the app; each visit starts signed in and unlocked.
    static void signIn() {
        ZKDATA::setMobileNo("13811112222");
        ZKDATA::setUserNm("u13811112222");
        ZKDATA::setRealNm("张三");
        ZKDATA::setIdCardNo("110101199001011234");
        ZKDATA::setMimaOn(false);
    }

    void answerAll(const std::string& body, bool signedBody) {
        engine::InProcessTransport& network = *driver_->network();
        while (!network.pending().empty())
            network.answer(0, 200, signedBody ? app_testing::signedAnswer(body) : body);
    }

    void backToHome() {
        ZKMain* main = navigator();
        main->removeMsgBox();
        main->removeDlgBox();
        main->removeListDlgBox();
        main->removeTPPopup();
        main->showLayer(ZKID_HOME, engine::Value::null(), true);
        driver_->pump(kSettle);
        answerAll(kProducts, true);
        driver_->pump(kSettle);
    }

    std::unique_ptr<ScopedRecordingHost> host_;
    std::unique_ptr<testing_support::AppDriver> driver_;
};

SignedInApp& app() {
    static SignedInApp shared;
    return shared;
}

// Splits off the text up to the next newline.
std::string_view nextLine(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int span = kLastZKID - kFirstZKID + 1;
    const auto screen = static_cast<ZKID>(kFirstZKID + data[0] % span);
    // The splash and the gesture check take over the whole app; they have no answers to read.
    if (screen == ZKID_SPLASH || screen == ZKID_MIMA_CHECK) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::Value arg = engine::Value::null();
    if (const int count = data[1] % 8; count > 0) {
        engine::IntValueMap strings;
        for (int key = 1; key <= count; ++key)
            strings[key] = engine::Value(std::string(nextLine(rest)));
        arg = engine::Value(std::move(strings));
    }
    app().visit(screen, arg, std::string(rest));
    return 0;
}
