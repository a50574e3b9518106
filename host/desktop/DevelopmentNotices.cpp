/*
 * Wraps an HTTP transport and watches two kinds of request pass through it, to help a developer
 * who has no real phone or bank card. After a request for a verification code it asks the
 * service's test hook for that code and posts it; after the recharge form it posts the test cards.
 * The app's own request and answer go through unchanged, and the app gets its answer first.
 * Posting happens later on the main thread, and only while the wrapper still exists.
 */
#include "host/desktop/DevelopmentNotices.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/time/Scheduler.h"
#include "host/desktop/NoticeBoard.h"
#include "host/desktop/TestCards.h"
#include "host/driver/SentRequest.h"

namespace host {
namespace {

// Decides what heard() does with an answer, and whether start() keeps a copy of its body.
enum class Watched { Nothing, CodeRequest, RechargeForm };

// Percent-encodes each byte outside the unreserved set, so a value cannot break up the query: "a
// b&c" becomes "a%20b%26c". The loop takes unsigned chars because std::isalnum must not be given a
// negative value, which bytes of UTF-8 text could otherwise be.
std::string queryEncoded(const std::string& value) {
    std::string out;
    for (const unsigned char c : value) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

// The string member `name` of an object, or nothing.
const rapidjson::Value* stringMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString() ? &member->value : nullptr;
}

// Whether the app's answer to the recharge form says a card is bound: then only that card can pay.
bool saysACardIsBound(const std::string& answer) {
    // Anything but a readable object whose "body" holds the string "Y" under this name gives
    // false, and heard() then posts the cards.
    rapidjson::Document envelope;
    envelope.Parse(answer.c_str(), answer.size());
    if (envelope.HasParseError() || !envelope.IsObject()) return false;
    const auto body = envelope.FindMember("body");
    if (body == envelope.MemberEnd()) return false;
    const rapidjson::Value* bound = stringMember(body->value, "bindBankCardYn");
    return bound != nullptr && std::string(bound->GetString(), bound->GetStringLength()) == "Y";
}

}  // namespace

// Kept apart from the transport so that callbacks can hold it weakly: an answer that comes after
// the transport is gone still reaches the app but posts nothing. It must be owned by a shared_ptr,
// or weak_from_this() would give an empty pointer.
struct DevelopmentNotices::Shared : std::enable_shared_from_this<DevelopmentNotices::Shared> {
    std::shared_ptr<engine::HttpTransport> inner;
    std::string apiBase;
    DevelopmentRequests requests;

    Watched watched(const engine::HttpTransfer& transfer) const {
        // Compares the parsed path as a whole, so a longer path that merely begins with a watched
        // one does not count.
        const std::string path = testing_support::parseSentRequest(transfer.url, transfer.tag).path;
        if (std::find(requests.codeRequests.begin(), requests.codeRequests.end(), path) !=
            requests.codeRequests.end())
            return Watched::CodeRequest;
        return path == requests.rechargeForm ? Watched::RechargeForm : Watched::Nothing;
    }

    // Main thread: the app's request has been answered.
    void heard(Watched what, const std::string& url, int status, const std::string& body) {
        if (what == Watched::RechargeForm) {
            if (!saysACardIsBound(body)) NoticeBoard::shared().post(testCardsNotice());
            return;
        }
        // A refused request sent no code, so there is nothing to ask the hook for.
        if (status != 200) return;
        const testing_support::SentRequest request = testing_support::parseSentRequest(url, "");
        const std::string hook = apiBase +
                                 "/test/sms_code?mobileNo=" + queryEncoded(request.parameter("mobileNo")) +
                                 "&busiType=" + queryEncoded(request.parameter("busiType"));
        // Goes to the inner transport directly, not through start(), so the hook's own request is
        // not watched. The result is then handed to the main thread, where showCode() runs if the
        // wrapper is still there.
        inner->start({0, hook, "development code", engine::HttpSendMode::Immediate},
                     [weak = weak_from_this()](engine::HttpResult result) {
                         engine::Scheduler::shared().performOnMainThread([weak, result = std::move(result)] {
                             if (weak.lock()) showCode(result);
                         });
                     });
    }

    static void showCode(const engine::HttpResult& result) {
        rapidjson::Document answer;
        answer.Parse(result.body.c_str(), result.body.size());
        // Points into `answer`, which therefore has to outlive it. Null stands for each way to
        // fail: another status, unreadable JSON, or no string named "code".
        const rapidjson::Value* code =
            result.statusCode == 200 && !answer.HasParseError() ? stringMember(answer, "code") : nullptr;
        if (code == nullptr) {
            engine::logLine("desktop host: the development hook gave no code (HTTP %d)", result.statusCode);
            return;
        }
        // The code itself stays out of the log, as the service keeps it out of its own.
        NoticeBoard::shared().post(
            "验证码 " + std::string(code->GetString(), code->GetStringLength()) + "（开发）",
            "验证码 ******（开发）");
    }
};

DevelopmentNotices::DevelopmentNotices(std::shared_ptr<engine::HttpTransport> inner, std::string apiBase,
                                       DevelopmentRequests requests)
    : shared_(std::make_shared<Shared>()) {
    shared_->inner = std::move(inner);
    shared_->apiBase = std::move(apiBase);
    shared_->requests = std::move(requests);
}

void DevelopmentNotices::start(const engine::HttpTransfer& transfer, engine::HttpFinish finish) {
    const Watched what = shared_->watched(transfer);
    if (what == Watched::Nothing) {
        shared_->inner->start(transfer, std::move(finish));
        return;
    }
    // The app hears its answer first; what the notices make of it waits for the next frame.
    shared_->inner->start(transfer, [weak = std::weak_ptr<Shared>(shared_), what, url = transfer.url,
                                     finish = std::move(finish)](engine::HttpResult result) {
        // The status and body are taken before finish() is given the result, which is moved away
        // there. The body is copied only for the recharge form, the one case where heard() reads
        // it.
        const int status = result.statusCode;
        std::string body = what == Watched::RechargeForm ? result.body : std::string();
        finish(std::move(result));
        engine::Scheduler::shared().performOnMainThread([weak, what, url, status, body = std::move(body)] {
            if (const auto shared = weak.lock()) shared->heard(what, url, status, body);
        });
    });
}

std::string testCardsNotice() {
    std::string notice = "测试卡（开发）：";
    for (const std::string& card : oneTestCardPerBank())
        notice += "\n" + card;
    return notice;
}

bool isDevelopmentService(const std::string& apiBase) {
    const char* development = std::getenv("TOLVAR_DEVELOPMENT");
    if (development == nullptr || std::string(development) != "1") return false;
    const auto scheme = apiBase.find("://");
    if (scheme == std::string::npos) return false;
    const std::string rest = apiBase.substr(scheme + 3);
    const std::string host = rest.rfind("[::1]", 0) == 0 ? "[::1]" : rest.substr(0, rest.find_first_of(":/"));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace host
