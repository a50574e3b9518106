#pragma once

#include <string>

#include "core/net/AnswerCheck.h"
#include "core/net/RequestSigning.h"

namespace engine {
class HttpRequest;
}  // namespace engine

namespace tolvar {

// The service's refusal of a session it no longer knows (the account signed in on another phone).
// Its words ask for a new login, so closing its box signs the user out here as well.
inline constexpr const char* kVoidSessionText = "登录状态已失效，请重新登录";

// Notes on `request` the session (`userName`) that `params` speak for.
void noteRequestSession(engine::HttpRequest& request, const ParamMap& params);

// The refusal says the session `request` spoke for is void, and that session is the one signed in now:
// an answer for an account already signed out changes nothing.
bool voidsSignedInSession(const AnswerVerdict& verdict, const engine::HttpRequest& request);

// The same refusal for a session that has already been signed out here: nothing is left to tell.
bool voidsEndedSession(const AnswerVerdict& verdict, const engine::HttpRequest& request);

}  // namespace tolvar
