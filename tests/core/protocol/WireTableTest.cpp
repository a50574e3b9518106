/*
 * Runs the request and answer rules against a shared table of worked cases. The application's
 * functions and the separate signer used by the tests must both reproduce the table's timestamps,
 * URLs, check texts and check values. Holding both to one table keeps the tests' signer from
 * agreeing with the application on a mistake they share.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "WireSigning.h"
#include "WireTable.h"
#include "net/CheckText.h"
#include "net/RequestSigning.h"

namespace {

const wire::Table& table() {
    return wire::table();
}

class WireTableTest : public ::testing::Test {
  protected:
    // Timestamps come from local calendar time, so the zone has to be UTC before they can match
    // the table's tsUtc.
    void SetUp() override { wire::useUtc(); }
};

TEST_F(WireTableTest, TheAppSignsAndWritesEveryRequestAsTheTableDoes) {
    for (const wire::RequestCase& request : table().requests) {
        SCOPED_TRACE(request.name);
        const tolvar::ParamMap params(request.params.begin(), request.params.end());
        EXPECT_EQ(tolvar::formatTimestamp(static_cast<std::time_t>(request.epoch)), request.tsUtc);
        // Signing uses the table's tsUtc rather than the timestamp computed above, so an error in
        // formatting does not also show up as a wrong signature.
        EXPECT_EQ(tolvar::signRequest(params, request.rn, request.tsUtc, table().signingKey), request.cVal);
        EXPECT_EQ(
            tolvar::buildSignedUrl(table().apiBase, params, request.rn, request.tsUtc, table().signingKey),
            request.url);
    }
}

TEST_F(WireTableTest, TheAppWritesTimestampsAsTheTableDoes) {
    for (const wire::TimestampCase& stamp : table().timestamps)
        EXPECT_EQ(tolvar::formatTimestamp(static_cast<std::time_t>(stamp.epoch)), stamp.tsUtc) << stamp.epoch;
}

TEST_F(WireTableTest, TheAppComputesTheCheckTextAndValueOfEveryAnswerAsTheTableDoes) {
    for (const wire::AnswerCase& answer : table().answers) {
        SCOPED_TRACE(answer.name);
        rapidjson::Document body;
        body.Parse(answer.sent.c_str());
        ASSERT_FALSE(body.HasParseError());
        EXPECT_EQ(tolvar::writeCheckText(body), answer.checkText);
        // The check value is built from the digest taken while writing, so the full text need not
        // be digested a second time.
        const std::string value = tolvar::keyedCheckValue(tolvar::checkTextMd5Hex(body), table().signingKey);
        // Compares two truth values: an entry marked as not genuine passes only if its cVal
        // differs from the computed one.
        EXPECT_EQ(value == answer.cVal, answer.genuine);
    }
}

// The fixtures sign the answers of every screen test and the requests of every service test with
// this reading of the rules, so it is held to the same table.
TEST_F(WireTableTest, TheTestsOwnSignerAgreesWithTheTable) {
    for (const wire::RequestCase& request : table().requests) {
        EXPECT_EQ(table().apiBase +
                      wire::requestTarget(request.params, request.rn, request.tsUtc, table().signingKey),
                  request.url)
            << request.name;
        EXPECT_EQ(wire::timestamp(static_cast<std::time_t>(request.epoch)), request.tsUtc) << request.name;
    }
    for (const wire::AnswerCase& answer : table().answers) {
        rapidjson::Document body;
        body.Parse(answer.sent.c_str());
        EXPECT_EQ(wire::checkText(body), answer.checkText) << answer.name;
        // The envelope is built from the body as sent, its code and the key; as above, equality is
        // expected exactly for genuine entries.
        EXPECT_EQ(wire::envelope(answer.sent, answer.code, table().signingKey) == answer.envelope,
                  answer.genuine)
            << answer.name;
    }
}

}  // namespace
