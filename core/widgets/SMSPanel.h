#pragma once

#include <string>

#include <rapidjson/document.h>

#include "core/app/ZKID.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;

// The one-row form element through which a flow obtains and enters a one-time code: the label, a
// six-digit code field and a button that asks the service to send the code to `mobileNo`. The
// countdown after a send is ZKDATA::smsTime, which the navigator counts down, so it keeps running
// while the panel's screen is covered. The panel must be a direct child of its screen: the requests
// go out through that screen, and their answers reach its httpReceived.
class SMSPanel : public engine::NineSliceSprite {
  public:
    static constexpr float kCountdownSeconds = 60.0f;

    // False until the first send of a panel; then the idle button offers the voice code.
    static bool s_isSound;

    // Resets s_isSound and the countdown. Null when a picture or the font cannot be loaded.
    static SMSPanel* createPanel(ZKID screenId);
    bool initPanel(ZKID screenId);

    std::string getCurSMSInput() const;
    // "" when the typed code is acceptable, else the message to show.
    std::string checkSMSValidation() const;

    void sendSMSCode();
    // The voice link: always asks for a voice code.
    void sendSoundCode();
    // The first code of a flow, always a text message; does nothing without a number.
    void sendSMSAutomatically();
    void resetSMSPanel();
    // The next step of a code flow: the typed code is checked here (a toast when it is not
    // acceptable), then sent to the service with the panel's number through the owning screen.
    void sendCodeCheck();
    // The owning screen calls this from its layerLoadFinished: resumes a countdown that ran while
    // the screen was covered, or shows the idle caption.
    void screenEntered();

    void setMobileNo(const std::string& mobileNo) { mobileNo_ = mobileNo; }
    const std::string& getMobileNo() const { return mobileNo_; }
    void setBusiType(const std::string& busiType) { busiType_ = busiType; }
    const std::string& getBusiType() const { return busiType_; }
    ZKID getScreenId() const { return screenId_; }
    engine::Button* getSendButton() const { return sendButton_; }
    JQEditBox* getCodeField() const { return codeField_; }

    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void update(float dt) override;

  private:
    // Starts the countdown and sends one of the two requests; false when the number is refused.
    bool startSending(bool voice);
    void showCountingDown();
    void showIdle(const std::string& caption);
    void sendRequest(const char* path);

    ZKID screenId_ = ZKID_NONE;
    std::string mobileNo_;
    std::string busiType_ = "reg";
    engine::Button* sendButton_ = nullptr;
    JQEditBox* codeField_ = nullptr;
};

// Reads an answer of a screen whose only requests are its panel's sends and the code check: true when
// the service matched the code. A send or a refused code shows the service's message; any other
// status is logged.
bool codeMatchedIn(const std::string& path, const rapidjson::Value& body);

}  // namespace tolvar
