/*
 * Takes the address and title from the argument once, at init, and ties the native web view to the
 * screen's hooks: made after the slide in, removed after the slide out. A page revealed again
 * therefore gets a new view and loads its address anew.
 */
#include "core/app/WebLayer.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "engine/ui/WebView.h"

namespace tolvar {

bool WebLayer::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    // A missing key leaves its string empty instead of failing the screen.
    const auto& page = arg.asIntKeyMap();
    const auto address = page.find(kArgAddress);
    pageAddress_ = address == page.end() ? std::string() : address->second.asString();
    const auto title = page.find(kArgTitle);
    title_ = title == page.end() ? std::string() : title->second.asString();
    webView_ = nullptr;
    return true;
}

void WebLayer::layerLoadFinished() {
    ZKLayer::layerLoadFinished();
    if (webView_ == nullptr) {
        webView_ = engine::WebView::create();
        if (webView_ == nullptr) return;
        webView_->setAnchorPoint({0, 0});
        webView_->setPosition(0, 0);
        // One pixel under the bar, so no seam of the screen shows between the two.
        webView_->setContentSize({SCREEN_W, SCREEN_H - TOP_H + 1});
        webView_->setTextFontSize(static_cast<float>(FS_SMALL));
        addChild(webView_);
    }
    ZKUtils::clearWebViewCache();
    webView_->loadURL(pageAddress_);
}

void WebLayer::layerUnloadFinished() {
    ZKLayer::layerUnloadFinished();
    if (webView_ == nullptr) return;
    webView_->removeFromParent(true);
    // Clearing the pointer makes the next layerLoadFinished create another view.
    webView_ = nullptr;
}

}  // namespace tolvar
