// A correctly signed request through the service's whole dispatch: query parsing, signature, replay
// guard, router and the endpoint, over a real database. The first byte picks the endpoint; the rest,
// split at newlines, gives its parameters in the endpoint's own order, so every input reaches a
// handler. A value "$m" stands for the mobile number of an account made at start, "$u" for its
// session name, so the endpoints behind a login are reached too.
//
// An answer must be an envelope the app can read; code 500 means an endpoint threw on its input.
#include <rapidjson/document.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApiRoutes.h"
#include "Endpoints.h"
#include "Migrations.h"
#include "Router.h"
#include "Seed.h"
#include "ServerContext.h"
#include "core/net/RequestSigning.h"

namespace {

using namespace tolvar::server;

constexpr const char* kKey = "Fz8kQ2wX9mZ4rL8vN3bY6cH1dF5gJ0";
constexpr const char* kMobile = "13800000000";

struct Service {
    std::filesystem::path folder;
    std::unique_ptr<ServerContext> context;
    Router router;
    EndpointList endpoints;
    std::string userName;
    long nextRn = 0;

    Service() {
        char pattern[] = "/tmp/tolvar-dispatch-fuzz.XXXXXX";
        folder = mkdtemp(pattern);
        ServerConfig config;
        config.dataDir = folder.string();
        config.signingKey = kKey;
        config.development = true;
        config.database = DatabaseAddress::sqliteFile((folder / "tolvar.db").string());
        config.connectionLimit = 1;
        context =
            std::make_unique<ServerContext>(std::move(config), std::string(32, 'c'), std::string(32, 'p'));
        {
            auto db = context->connections().lease();
            migrate(*db);
            seedIfEmpty(*db);
        }
        endpoints = allEndpoints();
        router.add(endpoints);
        call({{"baseUrl", "/sms/send_sms_verify.bl"}, {"mobileNo", kMobile}, {"busiType", "reg"}});
        const auto code = context->outbox().latest(kMobile, "reg");
        const auto registered = call({{"baseUrl", "/user/regist_user.bl"},
                                      {"mobileNo", kMobile},
                                      {"smsCode", code.value_or("")},
                                      {"userPw", "fuzz-pass1"}});
        const auto body = registered.FindMember("body");
        if (body == registered.MemberEnd() || !body->value.IsObject() || !body->value.HasMember("userNm"))
            __builtin_trap();
        userName = body->value["userNm"].GetString();
    }

    ~Service() {
        context.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    rapidjson::Document call(const tolvar::ParamMap& params) {
        const std::string rn = std::to_string(++nextRn % 1000000000);
        const std::string ts = tolvar::formatTimestamp(std::time(nullptr));
        const tolvar::SignedRequest signedRequest = tolvar::buildSignedRequest(params, rn, ts, kKey);
        tolvar::server::HttpRequest request;
        request.path = signedRequest.path;
        request.target = signedRequest.target();
        tolvar::server::HttpResponse response;
        answerSignedRequest(request, response, *context, router);
        rapidjson::Document answer;
        answer.Parse(response.body.c_str(), response.body.size());
        if (answer.HasParseError() || !answer.IsObject() || !answer.HasMember("code") ||
            !answer["code"].IsInt() || answer["code"].GetInt() == 500)
            __builtin_trap();
        return answer;
    }
};

Service& service() {
    static Service shared;
    return shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Service& s = service();
    const Endpoint& endpoint = s.endpoints[data[0] % s.endpoints.size()];
    std::vector<std::string> values(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n') {
            values.emplace_back();
        } else {
            values.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<std::string> names = endpoint.required;
    names.insert(names.end(), endpoint.optional.begin(), endpoint.optional.end());
    tolvar::ParamMap params{{"baseUrl", endpoint.path}};
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        const std::string& value = values[i];
        params[names[i]] = value == "$m" ? kMobile : value == "$u" ? s.userName : value;
    }
    s.call(params);
    return 0;
}
