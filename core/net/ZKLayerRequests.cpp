/*
 * Runs a screen's requests and the waiting layer of the fast ones. Both kinds share
 * requestListener_: sendFastHttp declines to start while it is set, whereas sendSlowHttp replaces
 * it. httpReceived clears the listener and the waiting layer, which lets the next fast request
 * start.
 */
#include "core/app/ZKLayer.h"
#include "core/app/ZKManager.h"
#include "core/net/ZKWaitor.h"
#include "engine/action/Call.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar {
namespace {

constexpr int kWaitorZOrder = 10000;
// Tags the delayed appearance so an ended request can call it off.
constexpr int kWaitorDrawTag = 0x5a4b5744;

const std::string& endpointPath(const ParamMap& params) {
    static const std::string none;
    const auto base = params.find(kBaseUrlKey);
    return base == params.end() ? none : base->second;
}

// The screen hears the answer event named after the endpoint path; the caller holds the reference.
engine::CustomEventListener* listenForAnswer(ZKLayer* screen, const ParamMap& params) {
    engine::CustomEventListener* listener = engine::EventDispatcher::shared().addCustomListener(
        endpointPath(params), [screen](engine::CustomEvent* ev) { screen->deliverAnswer(ev); });
    if (listener != nullptr) listener->retain();
    return listener;
}

}  // namespace

void ZKLayer::sendFastHttp(const ParamMap& params) {
    if (requestListener_ != nullptr) {
        engine::logLine("There is a running main http connection, yet...");
        return;
    }
    if (waitor_ == nullptr) {
        waitor_ = ZKWaitor::create();
        if (waitor_ != nullptr) {
            addChild(waitor_, kWaitorZOrder);
            // Added at once but hidden: it takes its place over the screen now, and waitorShow
            // reveals it only after waitorDelay_.
            waitor_->setVisible(false);
        }
    }
    // Listening begins before sending, so even an answer dispatched during the send call would
    // find its listener.
    requestListener_ = listenForAnswer(this, params);
    ZKManager::getInstance()->sendHttpImmediate(params);
    waitorDraw();
}

void ZKLayer::sendSlowHttp(const ParamMap& params) {
    dropRequestListener();
    requestListener_ = listenForAnswer(this, params);
    ZKManager::getInstance()->sendHttpSlow(params);
}

void ZKLayer::httpReceived(engine::CustomEvent* ev) {
    ev->stopPropagation();
    dropRequestListener();
    dropWaitor();
}

void ZKLayer::dropWaitor() {
    // Removing the layer is not enough: a delayed call left running could reveal the next
    // request's layer before its own delay is over.
    stopActionByTag(kWaitorDrawTag);
    if (waitor_ != nullptr) {
        waitor_->removeFromParent(true);
        waitor_ = nullptr;
    }
}

void ZKLayer::waitorDraw() {
    engine::Action* draw = engine::Sequence::create(engine::Delay::create(waitorDelay_),
                                                    engine::Call::create([this] { waitorShow(); }));
    draw->setTag(kWaitorDrawTag);
    runAction(draw);
}

void ZKLayer::waitorShow() {
    if (waitor_ != nullptr) waitor_->setVisible(true);
}

}  // namespace tolvar
