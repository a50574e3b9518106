/*
 * Ties a request to the user name it was sent with, so that a refusal arriving later can be judged
 * against whoever is signed in by then. The name has to be noted before the request is sent; the
 * two voids functions read it back, and they are never both true for one refusal.
 */
#include "core/net/SessionEnd.h"

#include "core/data/ZKDATA.h"
#include "engine/base/Object.h"
#include "engine/net/HttpRequest.h"

namespace tolvar {
namespace {

// The user name a request carried, kept with the request until its answer has been handled.
class RequestSession : public engine::Object {
  public:
    explicit RequestSession(std::string userName) : userName_(std::move(userName)) {}
    const std::string& userName() const { return userName_; }

  private:
    std::string userName_;
};

const std::string& sessionOf(const engine::HttpRequest& request) {
    static const std::string none;
    const auto* session = dynamic_cast<const RequestSession*>(request.userObject());
    return session == nullptr ? none : session->userName();
}

bool refusesVoidSession(const AnswerVerdict& verdict, const engine::HttpRequest& request) {
    // Without the empty-name test, a request that spoke for no session would count as one for an
    // ended session.
    return verdict.refused && verdict.message == kVoidSessionText && !sessionOf(request).empty();
}

}  // namespace

void noteRequestSession(engine::HttpRequest& request, const ParamMap& params) {
    const auto userName = params.find("userName");
    if (userName == params.end() || userName->second.empty()) return;
    auto* session = new (std::nothrow) RequestSession(userName->second);
    if (session == nullptr) return;
    request.setUserObject(session);
    session->release();
}

bool voidsSignedInSession(const AnswerVerdict& verdict, const engine::HttpRequest& request) {
    return refusesVoidSession(verdict, request) && ZKDATA::isLoginUser() &&
           sessionOf(request) == ZKDATA::getUserNm();
}

bool voidsEndedSession(const AnswerVerdict& verdict, const engine::HttpRequest& request) {
    // Sent as A, refused after B signed in: the names differ, so this is true.
    return refusesVoidSession(verdict, request) && sessionOf(request) != ZKDATA::getUserNm();
}

}  // namespace tolvar
