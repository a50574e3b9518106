/*
 * Builds signed requests, hands them to the HTTP client and turns a response into an EventZKHttp.
 * Both send functions note the session on the request and go through dispatch, which tests the
 * address scheme first. The response reaches httpReceivedImm, for slow requests by way of
 * httpReceivedSlow, which clears the pending entry. There the text is logged masked, parsed and
 * checked, a failure is shown in a box, and the event named after the endpoint path goes out, for
 * failed requests too.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/net/AnswerCheck.h"
#include "core/net/AnswerLog.h"
#include "core/net/EventZKHttp.h"
#include "core/net/RequestClock.h"
#include "core/net/SessionEnd.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/ZKMsgBox.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"

namespace tolvar {
namespace {

// Uniform over 0..2147483647: 32-bit draws at or above 2^31 are thrown away.
std::string drawRandomNumber() {
    std::uint32_t draw = 0;
    do {
        draw = static_cast<std::uint32_t>(engine::sharedRandom()());
    } while (draw >= 2147483648u);
    return std::to_string(draw);
}

const std::string& endpointPath(const ParamMap& params) {
    static const std::string none;
    const auto base = params.find(kBaseUrlKey);
    return base == params.end() ? none : base->second;
}

}  // namespace

void ZKManager::__buildAuthData(st_AuthData* out, const ParamMap& params) {
    // The signature covers rn and ts, so the three fields belong together: cVal does not match any
    // other pair.
    out->rn = drawRandomNumber();
    out->ts = formatTimestamp(requestTime());
    out->cVal = signRequest(params, out->rn, out->ts, settings_.get(SETTING_SIGNING_KEY));
}

std::string ZKManager::__buildUrlWithParams(const ParamMap& params) {
    // A new rn is drawn on each call, so equal params do not give equal URLs; sendHttpSlow
    // therefore looks for repeats by params.
    const std::string rn = drawRandomNumber();
    const std::string ts = formatTimestamp(requestTime());
    return buildSignedUrl(settings_.get(SETTING_API_BASE), params, rn, ts,
                          settings_.get(SETTING_SIGNING_KEY));
}

std::string ZKManager::__encodeParam(const std::string& value) {
    return encodeParam(value);
}

char ZKManager::__toHex(unsigned char nibble) {
    return toHex(nibble);
}

void ZKManager::__buildRetAuthData(st_AuthData* out, const std::string& text) {
    out->cVal = answerCheckValue(text, settings_.get(SETTING_SIGNING_KEY));
}

bool ZKManager::serviceAddressIsSafe() const {
    const std::string& base = settings_.get(SETTING_API_BASE);
    constexpr std::string_view kScheme = "https://";
    return base.size() > kScheme.size() &&
           std::equal(kScheme.begin(), kScheme.end(), base.begin(), [](char want, char got) {
               return want == std::tolower(static_cast<unsigned char>(got));
           });
}

void ZKManager::dispatch(engine::HttpRequest* request, bool queued) {
    request->setOwner(this);
    engine::HttpClient& client = engine::HttpClient::shared();
    if (!serviceAddressIsSafe()) {
        client.refuse(request, "the service address is not https");
    } else if (queued) {
        client.send(request);
    } else {
        client.sendImmediate(request);
    }
}

void ZKManager::sendHttpImmediate(const ParamMap& params) {
    engine::HttpRequest* request =
        engine::HttpRequest::create(__buildUrlWithParams(params), endpointPath(params),
                                    [this](engine::HttpClient& client, engine::HttpResponse& response) {
                                        httpReceivedImm(&client, &response);
                                    });
    // Must precede dispatch: tellFailure judges a refusal by the name noted on the request, when
    // params is no longer at hand.
    noteRequestSession(*request, params);
    dispatch(request, false);
}

void ZKManager::sendHttpSlow(const ParamMap& params) {
    // Equal means the same path and the same values. Another request to the same endpoint with one
    // value changed is let through; an exact repeat is dropped, and only the running one's event
    // will come.
    const bool running = std::any_of(pendingSlow_.begin(), pendingSlow_.end(),
                                     [&](const PendingSlow& pending) { return pending.params == params; });
    if (running) {
        engine::logLine("same http connection is running already!");
        return;
    }
    const std::uint64_t id = nextPendingId_++;
    engine::HttpRequest* request =
        engine::HttpRequest::create(__buildUrlWithParams(params), endpointPath(params),
                                    [this](engine::HttpClient& client, engine::HttpResponse& response) {
                                        httpReceivedSlow(&client, &response);
                                    });
    // The id itself travels in the pointer, which refers to no memory and must not be
    // dereferenced; httpReceivedSlow casts it back.
    request->setUserData(reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    noteRequestSession(*request, params);
    // Recorded before dispatch, so that an answer handled during that call would find its entry to
    // erase.
    pendingSlow_.push_back({id, params});
    dispatch(request, true);
}

void ZKManager::httpReceivedSlow(engine::HttpClient* client, engine::HttpResponse* response) {
    if (response != nullptr) {
        const auto id =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(response->request()->userData()));
        // Erased before the event goes out, so a screen that sends the same params again from its
        // answer handler is not taken for a repeat.
        std::erase_if(pendingSlow_, [id](const PendingSlow& pending) { return pending.id == id; });
    }
    httpReceivedImm(client, response);
}

void ZKManager::httpReceivedImm(engine::HttpClient*, engine::HttpResponse* response) {
    if (response == nullptr) {
        engine::logLine("SERIOUS ISSUE: HttpResponse is null, what can we do?");
        return;
    }
    const std::string name = response->request()->tag();
    // The parsed answer's strings live in `text` until the event has been dispatched.
    std::string text;
    // Declared outside the branch because the event's body is read from it during the dispatch.
    rapidjson::Document answer;
    AnswerVerdict verdict;
    if (response->statusCode() != 200) {
        // Which request found no service, and why, for whoever reads the log after the box; never a
        // URL's query, which may carry a password.
        const std::string& error = response->errorText();
        // Cuts at the first '?'; without one, find gives npos and substr keeps the whole text.
        const std::string why = error.substr(0, error.find('?'));
        engine::printWhole("\nHTTP: " + name + " failed: status " + std::to_string(response->statusCode()) +
                           " " + why + "\n\n");
        verdict.message = kNoConnectionText;
    } else {
        text = response->body();
        // Never the credentials an answer carries, and not megabytes of it.
        const std::string shown = answerForLog(text);
        engine::printWhole("\nHTTP: json = " + shown + "\n\n");
        parseAnswer(text, answer);
        verdict = checkAnswer(answer, settings_.get(SETTING_SIGNING_KEY));
    }

    // The box opens before the event goes out, so it is already up when the screen's handler runs.
    // Without main_ no box can be shown, but the screen still gets its event.
    if (verdict.message && main_ != nullptr) tellFailure(verdict, *response->request());
    static const rapidjson::Value nullBody;
    // A refusal by the service has no body but is not lost: the service did answer. The
    // default-constructed Value is a JSON null, which answer::body turns into nullptr.
    EventZKHttp event(name, verdict.body != nullptr ? verdict.body : &nullBody, !verdict.fromService);
    engine::EventDispatcher::shared().dispatch(event);
}

// Needs main_ and verdict.message to be set, as both are dereferenced without a test;
// httpReceivedImm checks them before the call.
void ZKManager::tellFailure(const AnswerVerdict& verdict, const engine::HttpRequest& request) {
    const bool voids = voidsSignedInSession(verdict, request);
    // One box for a void session, however many requests it refused; none once it has been signed out.
    const bool sessionBoxOpen = sessionBox_ && sessionBox_->getParent() != nullptr;
    // If three requests are refused for the same void session, the first opens the box and the
    // other two return here while it is open.
    if (voidsEndedSession(verdict, request) || (voids && sessionBoxOpen)) return;
    ZKMsgBox* box = main_->showMsgBox(MSG_NOTICE, "提示", *verdict.message, verdict.refused ? "关闭" : "确定",
                                      "取消", "");
    // Other failures stop here: their box is shown, but closing it does not sign the user out.
    if (box == nullptr || !voids) return;
    sessionBox_ = box;
    // The box asks for a new login: closing it, by its button or the back key, signs the user out.
    box->onClosed = [] { screen::signOut(); };
}

}  // namespace tolvar
