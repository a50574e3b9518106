#pragma once

#include <string>

#include "core/app/ZKLayer.h"
#include "engine/event/Event.h"
#include "engine/time/BackgroundWork.h"

namespace engine {
class Label;
class Widget;
}  // namespace engine

namespace tolvar {

class PatternLayer;

// Asks for the gesture pattern at start (after the splash screen) and on every return from the
// background. Five wrong patterns log the user out; the user may also give up and log in again.
// It covers the bars and takes every touch.
class MimaCheck : public ZKLayer {
  public:
    static constexpr int kTries = 5;
    // The argument when the splash screen opened it; otherwise the screen it covers.
    static constexpr int kFromSplash = 1;
    static constexpr int kForgotTag = 0;
    static constexpr int kOtherAccountTag = 1;
    static constexpr int kMsgBoxZOrder = 10;

    static MimaCheck* createZK(const engine::Value& arg) { return createScreen<MimaCheck>(arg); }
    ZKID getZKID() override { return ZKID_MIMA_CHECK; }
    bool initZKLayer(const engine::Value& arg) override;
    // A screen covered or left while a pattern is checked drops the answer and asks again.
    void layerUnloadStarted() override;

    void patternDrawEnded(const char* pattern);
    void vibrateTitle();
    void btnTouched(engine::Widget* widget, engine::TouchPhase type);

    int getReturnMode() const { return returnMode_; }
    int getTriesLeft() const { return triesLeft_; }
    engine::Label* getMessageLabel() const { return message_; }
    PatternLayer* getPad() const { return pad_; }

  private:
    bool addButtons(float margin);
    void patternChecked(bool matches);
    void forgotConfirmed();

    int returnMode_ = 0;
    int triesLeft_ = kTries;
    engine::Label* message_ = nullptr;
    PatternLayer* pad_ = nullptr;
    // The drawn pattern's digest, worked out off the main thread; the pad stays locked meanwhile.
    engine::BackgroundJob check_;
};

}  // namespace tolvar
