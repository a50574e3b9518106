#pragma once

#include <string>
#include <vector>

#include "core/app/ZKLayer.h"
#include "core/net/CheckText.h"
#include "core/net/EventZKHttp.h"
#include "engine/event/EventDispatcher.h"

namespace tolvar::proto_testing {

// What a screen received: the event name and the body as check text ("null" for a failure).
struct Received {
    std::string name;
    std::string body;
    bool operator==(const Received&) const = default;
};

// A screen that sends what the test asks and writes down every answer it gets. It also counts
// the touches that reach it anywhere on the window.
class RequestProbe : public ZKLayer {
  public:
    static RequestProbe* create(ZKID id, std::vector<Received>* log) {
        auto* probe = new RequestProbe();
        probe->id_ = id;
        probe->log_ = log;
        if (!probe->initZKLayer(engine::Value::null())) {
            delete probe;
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }

    bool initZKLayer(const engine::Value& arg) override {
        if (!ZKLayer::initZKLayer(arg)) return false;
        engine::TouchListener* counter = engine::TouchListener::create();
        counter->onTouchBegan = [this](engine::Touch*, engine::TouchEvent*) {
            ++touches;
            return true;
        };
        engine::EventDispatcher::shared().addListenerForNode(counter, this);
        return true;
    }

    ZKID getZKID() override { return id_; }

    void httpReceived(engine::CustomEvent* ev) override {
        ZKLayer::httpReceived(ev);
        const auto* answer = static_cast<EventZKHttp*>(ev);
        log_->push_back({ev->getEventName(), writeCheckText(*answer->body)});
    }

    int touches = 0;

  private:
    ZKID id_ = ZKID_NONE;
    std::vector<Received>* log_ = nullptr;
};

}  // namespace tolvar::proto_testing
