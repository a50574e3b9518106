#pragma once

#include <functional>
#include <string>

#include "engine/base/Object.h"
#include "engine/base/Retained.h"

namespace engine {

class HttpClient;
class HttpResponse;

using HttpCompletion = std::function<void(HttpClient&, HttpResponse&)>;

// One GET request: the URL, a tag the caller routes answers by, the caller's data, and the callback
// that the client runs on the main thread when the request has ended. The client keeps the request
// alive until then, so the creator may release its reference right after sending.
class HttpRequest : public Object {
  public:
    static HttpRequest* create(const std::string& url, const std::string& tag, HttpCompletion completion);
    bool init(const std::string& url, const std::string& tag, HttpCompletion completion);

    const std::string& url() const { return url_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const HttpCompletion& completion() const { return completion_; }
    void setCompletion(HttpCompletion completion) { completion_ = std::move(completion); }

    // Opaque pointer for the caller; the request does not own it.
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // An engine object kept alive as long as the request.
    Object* userObject() const { return userObject_.get(); }
    void setUserObject(Object* object) { userObject_ = object; }

    // The party whose callback this is; HttpClient::cancelAll(owner) drops its pending completions.
    const void* owner() const { return owner_; }
    void setOwner(const void* owner) { owner_ = owner; }

  private:
    std::string url_;
    std::string tag_;
    HttpCompletion completion_;
    void* userData_ = nullptr;
    Retained<Object> userObject_;
    const void* owner_ = nullptr;
};

}  // namespace engine
