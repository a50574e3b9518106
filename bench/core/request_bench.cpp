/*
 * Times both ends of a service call: building a request URL through ZKManager, and parsing and
 * checking an answer of about 100 KB. The answer is built once and signed with the same
 * kSigningKey that checkAnswer() is given, so it should verify. Parsing alone runs on the same
 * text, as a base line for what the check adds.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <rapidjson/document.h>

#include "core/app/AppSettings.h"
#include "core/app/ZKManager.h"
#include "core/net/AnswerCheck.h"
#include "core/net/CheckText.h"
#include "core/net/RequestSigning.h"
#include "engine/base/Log.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"

namespace {

constexpr const char* kSigningKey = "Bq3vR8nW1xK6tY9mC4hL7pZ2sD5fG0";

// The manager without a window: its user data goes to a throwaway folder, its log nowhere.
tolvar::ZKManager* benchManager() {
    // The static's initialiser runs once, so later calls get the same manager. The paths are set
    // before the manager is first asked for, so whatever it reads or stores from then on uses the
    // throwaway folder.
    static tolvar::ZKManager* manager = [] {
        const auto folder = std::filesystem::temp_directory_path() / "tolvar-core-bench";
        std::filesystem::create_directories(folder);
        engine::Files::shared().setWritablePath(folder.string() + "/");
        engine::SettingsStore::shared().setFilePath((folder / "settings.xml").string());
        engine::setLogSink([](const std::string&) {});
        tolvar::ZKManager* instance = tolvar::ZKManager::getInstance();
        instance->setSettings(tolvar::AppSettings::fromText(
            std::string("api_base = https://api.bench\nsigning_key = ") + kSigningKey + "\n"));
        engine::setLogSink({});
        return instance;
    }();
    return manager;
}

void buildUrlSixParameters(benchmark::State& state) {
    tolvar::ZKManager* manager = benchManager();
    // Seven entries for six parameters, as baseUrl carries the path. The Chinese name with a space
    // holds characters that a URL cannot carry unescaped.
    const tolvar::ParamMap params = {
        {"baseUrl", "/money/withdrawals.bl"},
        {"mobileNo", "13800138000"},
        {"userName", "张三 li"},
        {"amount", "1250.50"},
        {"bankCode", "ICBC"},
        {"cityCode", "310100"},
        {"tradePw", "9f86d081884c7d659a2feaa0c55ad015"},
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->__buildUrlWithParams(params));
}

BENCHMARK(buildUrlSixParameters)->Repetitions(5)->ReportAggregatesOnly(true);

// About 100 KB: a list answer of 650 rows of strings and numbers, signed like the service does.
const std::string& largeAnswer() {
    static const std::string answer = [] {
        std::string body = R"({"statusCode":"ok","rows":[)";
        for (int row = 0; row < 650; ++row) {
            if (row > 0) body += ',';
            // Row 10, for example, gets tradeNo T2024100010, amount 130.25 and rate 1.5.
            body += R"({"tradeNo":"T2024)" + std::to_string(100000 + row) + R"(","amount":)" +
                    std::to_string(row * 13 % 9000) + R"(.25,"rate":)" + std::to_string(row % 9) +
                    R"(.5,"type":"投资","memo":"定期理财 第)" + std::to_string(row) +
                    R"(期","date":"2024-05-17 10:20:30","flag":true,"left":null})";
        }
        body += "]}";
        rapidjson::Document parsed;
        parsed.Parse(body.c_str());
        // The check value is made from the parsed body, not from its raw text, and the same body
        // then goes into the envelope.
        const std::string cVal = tolvar::answerCheckValue(tolvar::writeCheckText(parsed), kSigningKey);
        return R"({"code":101,"cVal":")" + cVal + R"(","body":)" + body + "}";
    }();
    return answer;
}

void answerParseAndCheck(benchmark::State& state) {
    const std::string& text = largeAnswer();
    for (auto _ : state) {
        // Each pass parses its own copy, so the shared text stays as built; the copy counts in the
        // time.
        std::string received = text;
        rapidjson::Document answer;
        tolvar::parseAnswer(received, answer);
        const tolvar::AnswerVerdict verdict = tolvar::checkAnswer(answer, kSigningKey);
        if (verdict.body == nullptr) state.SkipWithError("the answer did not verify");
        benchmark::DoNotOptimize(verdict.body);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void answerParseOnly(benchmark::State& state) {
    const std::string& text = largeAnswer();
    for (auto _ : state) {
        rapidjson::Document answer;
        // This form of Parse() leaves the source text unchanged, so no copy is needed here.
        answer.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(answer.IsObject());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(answerParseAndCheck);
BENCHMARK(answerParseOnly);

}  // namespace
