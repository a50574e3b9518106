/*
 * Fetches a page over HTTP and shows its text as a column of labels in a scroll view. loadURL
 * checks the address, clears the old text and sends a request; the answer comes back to received,
 * which splits the body into paragraphs for layoutText to turn into labels. An answer counts only
 * while loading_ is set and its number still equals load_. The paragraphs are kept, so a new font
 * size or content size lays them out again without another fetch.
 */
#include "engine/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Label.h"
#include "engine/ui/HtmlText.h"
#include "engine/ui/ScrollView.h"

namespace engine {

bool WebView::init() {
    scroll_ = ScrollView::create();
    if (scroll_ == nullptr) return false;
    addChild(scroll_);
    return true;
}

WebView::~WebView() {
    client().cancelAll(this);
}

HttpClient& WebView::client() const {
    return client_ != nullptr ? *client_ : HttpClient::shared();
}

bool WebView::isWebAddress(const std::string& url) {
    std::string lower(url.size(), ' ');
    std::transform(url.begin(), url.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (lower.starts_with(prefix) && lower.size() > prefix.size() && lower[prefix.size()] != '/')
            return true;
    }
    return false;
}

bool WebView::loadURL(const std::string& url) {
    // Runs before the check, so even a refused address ends the load in progress. url_ changes
    // only for an accepted address, which is the one reload uses.
    stopLoading();
    if (!isWebAddress(url)) {
        logLine("WebView: refusing to load %s", url.c_str());
        fail(url);
        return false;
    }
    url_ = url;
    loading_ = true;
    showParagraphs({});
    if (started_) started_(this, url_);
    // If load 3 is stopped, load_ becomes 4 and the next load is 5; a late answer still carrying 3
    // is then dropped in received.
    const std::uint64_t load = ++load_;
    HttpRequest* request = HttpRequest::create(
        url_, "webview", [this, load](HttpClient&, HttpResponse& response) { received(load, response); });
    if (request == nullptr) {
        loading_ = false;
        fail(url_);
        return false;
    }
    // cancelAll(this) picks requests by owner; the answer's lambda holds a bare this, so the
    // destructor relies on that link.
    request->setOwner(this);
    client().sendImmediate(request);
    return true;
}

void WebView::reload() {
    if (!url_.empty()) loadURL(url_);
}

void WebView::stopLoading() {
    if (!loading_) return;
    loading_ = false;
    ++load_;
    client().cancelAll(this);
}

void WebView::received(std::uint64_t load, HttpResponse& response) {
    if (load != load_ || !loading_) return;
    // Cleared before the callbacks run, so they see an idle view and may start another load.
    loading_ = false;
    if (!response.succeeded()) {
        logLine("WebView: loading %s failed (status %d) %s", url_.c_str(), response.statusCode(),
                response.errorText().c_str());
        fail(url_);
        return;
    }
    showParagraphs(htmlToParagraphs(response.body()));
    if (finished_) {
        // The copy keeps the function alive while it runs, even if it sets a new finished
        // callback.
        const Callback callback = finished_;
        callback(this, url_);
    }
}

void WebView::fail(const std::string& url) {
    if (!failed_) return;
    const Callback callback = failed_;
    callback(this, url);
}

void WebView::showParagraphs(std::vector<std::string> paragraphs) {
    paragraphs_ = std::move(paragraphs);
    layoutText();
}

void WebView::setTextFontSize(float size) {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(size > 0)) return;
    fontSize_ = size;
    layoutText();
}

void WebView::setTextColor(Rgb color) {
    textColor_ = color;
    for (Node* label : scroll_->getInnerContainer()->getChildren())
        label->setColor(color);
}

void WebView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (scroll_ == nullptr) return;
    scroll_->setContentSize(size);
    layoutText();
}

// One label per paragraph keeps each text picture small, whatever the length of the page.
void WebView::layoutText() {
    Node* container = scroll_->getInnerContainer();
    container->removeAllChildren();
    const Size& size = getContentSize();
    const float margin = fontSize_;
    const float width = size.width - 2 * margin;
    if (width <= 0) return;
    // Two passes: the labels are placed from the top down, so the total height must be known
    // first. With font size 40 and two labels 100 high, the height is 40 + 120 + 120 + 40 = 320,
    // and the tops lie at 280 and 160.
    std::vector<Label*> labels;
    float height = margin;
    for (const std::string& paragraph : paragraphs_) {
        Label* label = Label::create(paragraph, kFontFile, fontSize_, {width, 0});
        if (label == nullptr) {
            logLine("WebView: cannot open font %s", kFontFile);
            return;
        }
        label->setAnchorPoint({0, 1});
        label->setColor(textColor_);
        labels.push_back(label);
        height += label->getContentSize().height + fontSize_ / 2;
    }
    height += margin;
    scroll_->setInnerContainerSize({size.width, height});
    // Read back rather than assumed, so the first label hangs from the container's real top even
    // if that differs from the height asked for.
    const float containerHeight = scroll_->getInnerContainerSize().height;
    float y = containerHeight - margin;
    for (Label* label : labels) {
        label->setPosition(margin, y);
        container->addChild(label);
        y -= label->getContentSize().height + fontSize_ / 2;
    }
    scroll_->jumpToTop();
}

void WebView::draw(Canvas& canvas, const DrawState& state) {
    if (background_.a == 0) return;
    const Size& size = getContentSize();
    canvas.fillRect({0, 0, size.width, size.height}, state.toWorld, state.shade(background_));
}

}  // namespace engine
