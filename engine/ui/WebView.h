#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class HttpClient;
class HttpResponse;
class ScrollView;

// A web page inside the node's rectangle. Only http and https addresses are loaded; the page is
// fetched with the HTTP client and its text is shown, paragraph by paragraph, in the CJK font on a
// scrollable background.
class WebView : public Node {
  public:
    using Callback = std::function<void(WebView*, const std::string& url)>;

    static constexpr float kDefaultFontSize = 40;
    static constexpr const char* kFontFile = "font/Microsoft YaHei.ttf";

    static WebView* create() { return createInitialized<WebView>(); }
    bool init() override;
    ~WebView() override;

    // True for an http:// or https:// address with a host.
    static bool isWebAddress(const std::string& url);

    // Starts loading; anything but a web address is refused (logged, and reported as failed).
    bool loadURL(const std::string& url);
    void reload();
    // Drops the answer of the page being loaded.
    void stopLoading();
    const std::string& getURL() const { return url_; }
    bool isLoading() const { return loading_; }

    void setOnLoadStarted(Callback callback) { started_ = std::move(callback); }
    void setOnLoadFinished(Callback callback) { finished_ = std::move(callback); }
    void setOnLoadFailed(Callback callback) { failed_ = std::move(callback); }

    // Not owned; the shared client unless set.
    void setHttpClient(HttpClient* client) { client_ = client; }

    void setTextFontSize(float size);
    float getTextFontSize() const { return fontSize_; }
    void setTextColor(Rgb color);
    void setBackgroundColor(Rgba color) { background_ = color; }

    // The paragraphs of the page shown now.
    const std::vector<std::string>& getParagraphs() const { return paragraphs_; }
    ScrollView* getScrollView() const { return scroll_; }

    void setContentSize(const Size& size) override;
    void draw(Canvas& canvas, const DrawState& state) override;

  private:
    HttpClient& client() const;
    void received(std::uint64_t load, HttpResponse& response);
    void fail(const std::string& url);
    void showParagraphs(std::vector<std::string> paragraphs);
    void layoutText();

    ScrollView* scroll_ = nullptr;
    HttpClient* client_ = nullptr;
    std::string url_;
    bool loading_ = false;
    std::uint64_t load_ = 0;  // numbers the loads, so a stale answer is ignored
    std::vector<std::string> paragraphs_;
    float fontSize_ = kDefaultFontSize;
    Rgb textColor_{50, 50, 50};
    Rgba background_{255, 255, 255, 255};
    Callback started_;
    Callback finished_;
    Callback failed_;
};

}  // namespace engine
