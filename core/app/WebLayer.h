#pragma once

#include <string>

#include "core/app/ZKLayer.h"

namespace engine {
class WebView;
}  // namespace engine

namespace tolvar {

// One web page under the top bar. The native view cannot slide, so it exists only while the screen
// is at rest. Argument: int key 1 the page address, int key 11 the title.
class WebLayer : public ZKLayer {
  public:
    static constexpr int kArgAddress = 1;
    static constexpr int kArgTitle = 11;

    static WebLayer* createZK(const engine::Value& arg) { return createScreen<WebLayer>(arg); }
    ZKID getZKID() override { return ZKID_WEB; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void layerUnloadFinished() override;
    std::string getOwnTitle() const override { return title_; }

    const std::string& getPageAddress() const { return pageAddress_; }
    engine::WebView* getWebView() const { return webView_; }

  private:
    std::string pageAddress_;
    std::string title_;
    engine::WebView* webView_ = nullptr;  // a child while set
};

}  // namespace tolvar
