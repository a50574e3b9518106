#include <gtest/gtest.h>

#include <string>

#include "Envelope.h"
#include "RequestAuth.h"
#include "ServerContext.h"
#include "WireTable.h"

namespace tolvar::server {
namespace {

constexpr std::int64_t kWindow = ServerContext::kRequestWindowSeconds;

// The service as the app reaches it, with the table's signing key.
class ServiceWireTest : public ::testing::Test {
  protected:
    void SetUp() override { wire::useUtc(); }

    static std::string target(const wire::RequestCase& request) {
        return request.url.substr(wire::table().apiBase.size());
    }

    static ServerConfig config() {
        ServerConfig config;
        config.signingKey = wire::table().signingKey;
        config.connectionLimit = 1;
        return config;
    }

    ServerContext context{config(), "code-key", "provider-key"};
};

TEST_F(ServiceWireTest, AcceptsEveryRequestOfTheTable) {
    for (const wire::RequestCase& request : wire::table().requests) {
        SCOPED_TRACE(request.name);
        const auto params = parseQuery(target(request));
        ASSERT_TRUE(params.has_value());
        for (const auto& [name, value] : request.params)
            EXPECT_EQ(name == "baseUrl" ? value : params->at(name), value) << name;
        EXPECT_EQ(params->at("ts"), request.tsUtc);
        EXPECT_EQ(
            checkRequest(*params, wire::table().signingKey, request.epoch, kWindow, context.replayGuard()),
            std::nullopt);
    }
}

TEST_F(ServiceWireTest, RefusesATableRequestWithAnyValueChanged) {
    for (const wire::RequestCase& request : wire::table().requests) {
        SCOPED_TRACE(request.name);
        auto params = parseQuery(target(request));
        ASSERT_TRUE(params.has_value());
        std::string& rn = (*params)["rn"];
        rn[0] = rn[0] == '1' ? '2' : '1';
        EXPECT_EQ(
            checkRequest(*params, wire::table().signingKey, request.epoch, kWindow, context.replayGuard()),
            AuthFailure::BadSignature);
    }
}

// A request is accepted while its timestamp lies within the window on either side of the service's
// clock, so the service must remember it for the whole of both: from the first moment it can be
// sent (its timestamp a window ahead) to the last (a window behind).
TEST_F(ServiceWireTest, ARequestCannotBeReplayedAnywhereInTheSpanItIsAcceptedIn) {
    const wire::RequestCase& request = wire::table().requests.front();
    const auto params = parseQuery(target(request));
    ASSERT_TRUE(params.has_value());
    const std::string& key = wire::table().signingKey;
    EXPECT_EQ(checkRequest(*params, key, request.epoch - 301, kWindow, context.replayGuard()),
              AuthFailure::StaleTimestamp);
    EXPECT_EQ(checkRequest(*params, key, request.epoch - 300, kWindow, context.replayGuard()), std::nullopt);
    for (const std::int64_t later : {-299, 0, 150, 299, 300}) {
        EXPECT_EQ(checkRequest(*params, key, request.epoch + later, kWindow, context.replayGuard()),
                  AuthFailure::Replayed)
            << later;
    }
    EXPECT_EQ(checkRequest(*params, key, request.epoch + 301, kWindow, context.replayGuard()),
              AuthFailure::StaleTimestamp);
}

TEST_F(ServiceWireTest, SignsAnswersWithTheCheckValuesOfTheTable) {
    for (const wire::AnswerCase& answer : wire::table().answers) {
        if (!answer.genuine) continue;  // made over another text on purpose
        SCOPED_TRACE(answer.name);
        Reply reply;
        reply.code = answer.code;
        reply.body.Parse(answer.sent.c_str());
        ASSERT_FALSE(reply.body.HasParseError());
        EXPECT_EQ(writeEnvelope(reply, wire::table().signingKey),
                  "{\"code\":" + std::to_string(answer.code) + ",\"cVal\":\"" + answer.cVal +
                      "\",\"body\":" + answer.checkText + "}");
    }
}

}  // namespace
}  // namespace tolvar::server
