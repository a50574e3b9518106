#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/app/ZKID.h"
#include "core/net/RequestSigning.h"
#include "engine/base/Value.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {

class ZKWaitor;

// The base of every screen: a full-window layer with the grey background, the hooks through which
// the navigator, the bars and the back key reach the screen, and the screen's running request.
class ZKLayer : public engine::Layer {
  public:
    virtual ZKID getZKID() = 0;
    virtual void topLeftTouched();
    virtual void topRightTouched();
    // `arg` is the creation argument on first show, or the value given to popLayer on a reveal.
    virtual void layerLoadStarted(const engine::Value& arg);
    virtual void layerLoadFinished();
    virtual void layerUnloadStarted();
    virtual void layerUnloadFinished();
    // Closes the navigator's topmost popup, else leaves the screen.
    virtual void layerBackPressed();
    virtual bool initZKLayer(const engine::Value& arg);
    // The top bar's title a screen carries itself, for screens whose title their caller chose; read
    // each time the screen arrives, also when a pop reveals it without an argument.
    virtual std::string getOwnTitle() const { return ""; }
    // Ends the running request; overrides call it first and then read the event's body.
    virtual void httpReceived(engine::CustomEvent* ev);
    // Once the screen has entered again after money moved elsewhere, or after its request was dropped
    // while another screen covered it: a screen showing the service's figures asks for them again.
    // Runs from the base layerLoadFinished; the default does nothing.
    virtual void refreshFigures();

    // The screen's main request: one at a time, with the waitor after the waitor delay.
    void sendFastHttp(const ParamMap& params);
    // A background request without waitor; replaces the screen's running request.
    void sendSlowHttp(const ParamMap& params);
    void waitorDraw();
    void waitorShow();

    // A request that moves money (a purchase, a withdrawal, a redemption, a top-up order): a main
    // request that goes out only when mayMoveMoney allows it. True when it went out.
    bool sendMoneyHttp(const ParamMap& params);
    // The first step of a button that sends money: one tap, one request. False while the screen's
    // money request is out, and while the outcome of one whose answer was lost is being found out
    // (then a toast says so and the screen asks the service again if it is not asking already).
    bool mayMoveMoney();
    // From sending until its answer (or the word that it was lost) is in.
    bool isMoneyRequestOut() const { return money_ == MoneyState::Out; }
    // From a lost answer until the screen has found out from the service what became of the request.
    bool isMoneyOutcomeUnknown() const { return money_ == MoneyState::Unknown; }
    static constexpr const char* kMoneyCheckingText = "正在核实上一笔交易，请稍候";

    // The way the answer to the screen's request comes in: straight to httpReceived while the screen is
    // on display at rest, else with the screen changes it leads to held until the screen is again.
    void deliverAnswer(engine::CustomEvent* ev);

    // Runs `task` at the next frame when this screen is then the one on display at rest; otherwise it
    // waits until a slide brings the screen back, so what a covered screen has to show is seen.
    void showWhenUncovered(std::function<void()> task);
    // What showWhenUncovered kept, run now if the screen is on display at rest; the navigator calls
    // it when a slide has ended.
    void runUncoveredTasks();

    // True from layerLoadStarted until layerUnloadStarted.
    bool isActive() const { return active_; }
    engine::NineSliceSprite* getBackground() const { return background_; }
    engine::CustomEventListener* getRequestListener() const { return requestListener_; }
    ZKWaitor* getWaitor() const { return waitor_; }

  protected:
    ZKLayer() = default;
    ~ZKLayer() override;

    // createZK of every screen class: construct, initZKLayer(arg), autorelease; null on failure.
    template <class Screen>
    static Screen* createScreen(const engine::Value& arg) {
        auto* screen = new (std::nothrow) Screen();
        if (screen == nullptr) return nullptr;
        if (!screen->initZKLayer(arg)) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }

    // Unregisters, releases and clears the request listener, if any.
    void dropRequestListener();
    // The screen's money request got an answer that does not say whether it was made: the outcome is
    // unknown until askMoneyOutcome has found it. A lost answer gets here by itself.
    void moneyAnswerUnclear();
    // Asks the service what became of the money request whose answer was lost (the account's figures,
    // the holdings), with the screen's own requests; the answer ends it with moneyOutcomeFound. The
    // default finds nothing to ask and leaves the outcome unknown.
    virtual void askMoneyOutcome();
    // The service has told what became of it; found made, the failure box its lost answer brought no
    // longer holds and goes.
    void moneyOutcomeFound(bool made);
    // Calls off the waitor's delayed appearance and removes the waitor, if any.
    void dropWaitor();

    engine::NineSliceSprite* background_ = nullptr;
    engine::CustomEventListener* requestListener_ = nullptr;  // retained while set
    ZKWaitor* waitor_ = nullptr;                              // a child while set
    bool active_ = false;
    float waitorDelay_ = 1.0f;
    std::vector<std::function<void()>> uncoveredTasks_;

  private:
    enum class MoneyState { None, Out, Unknown };
    // Hands the answer to httpReceived and keeps the money request's state.
    void receiveAnswer(engine::CustomEvent* ev);

    MoneyState money_ = MoneyState::None;
    std::string moneyPath_;
    // The money moves the screen's figures are from, and whether covering it dropped its request.
    unsigned moneySeen_ = 0;
    bool requestDropped_ = false;
};

}  // namespace tolvar
