/*
 * Fills in a request's URL, tag and completion; init() checks nothing and always succeeds, so a
 * bad URL only shows when sent.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create(const std::string& url, const std::string& tag, HttpCompletion completion) {
    return createInitialized<HttpRequest>(url, tag, std::move(completion));
}

bool HttpRequest::init(const std::string& url, const std::string& tag, HttpCompletion completion) {
    url_ = url;
    tag_ = tag;
    completion_ = std::move(completion);
    return true;
}

}  // namespace engine
