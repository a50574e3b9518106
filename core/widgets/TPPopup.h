#pragma once

#include <functional>
#include <string>

#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/event/Event.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {

class JQEditBox;
class TPPanel;
class ZKWaitor;

// What the trade password is asked for; the kind sets the popup's title and subtitle.
enum TPKIND : int {
    TPKIND_CURRENT = 0,   // the current password, before it is changed
    TPKIND_WITHDRAW = 1,  // a withdrawal: the user's masked mobile number under the title
    TPKIND_PURCHASE = 2,  // a purchase: the term and the amount under the title
};

// The modal popup that asks for the six-digit trade password. The digits go into a hidden field
// whose keyboard stays up, the panel shows a dot per digit, and at the sixth digit the popup has the
// service check them itself. The caller hears the outcome through resultCallback. Opened only by
// ZKMain::showTPPopup, which also taps the field.
class TPPopup : public engine::ColorLayer, public JQEditBoxDelegate {
  public:
    // Codes handed to resultCallback.
    static constexpr int kResultClosed = 0;  // the close icon; the popup is already gone
    static constexpr int kResultForgot = 1;  // "忘记交易密码" after a refusal; called before the popup goes
    static constexpr int kResultAccepted = 2;  // the service accepted; called before the popup goes
    static constexpr int kSpinnerZOrder = 100000;

    std::function<void(int)> resultCallback;

    // `purchaseTerm` and `purchaseAmount` are only shown for TPKIND_PURCHASE. Null when a picture or
    // the font cannot be loaded.
    static TPPopup* createPopup(int kind, const std::string& purchaseTerm, const std::string& purchaseAmount);
    bool initPopup(int kind, const std::string& purchaseTerm, const std::string& purchaseAmount);
    ~TPPopup() override;

    void editBoxTextChanged(JQEditBox* box, const std::string& text) override;
    void httpReceived(engine::CustomEvent* ev);
    void onExit() override;

    // The hidden field opens its dialog again.
    void tapEditBox();
    void closeKeyboard();

    int getKind() const { return kind_; }
    bool isChecking() const { return checkListener_ != nullptr; }
    TPPanel* getPanel() const { return panel_; }
    JQEditBox* getEditBox() const { return editBox_; }
    engine::Label* getTitle() const { return title_; }
    engine::Label* getSubtitle() const { return subtitle_; }

    // The subtitle of the kinds that show the user's number: its four digits from the fourth masked.
    static std::string maskedMobile(const std::string& mobileNo);

  private:
    bool buildPanel(engine::Node& background);
    bool buildTexts(engine::Node& background, const std::string& purchaseTerm,
                    const std::string& purchaseAmount);
    bool buildClose(engine::Node& background);
    void sendCheck();
    void dropCheckListener();
    // The refusal box: retry empties the entry, the forgotten password leads to the reset.
    void showRefusal(const std::string& message);
    void retry();
    void forgotAfterRefusal();
    void forgotTouched();
    void closeTouched();

    int kind_ = TPKIND_PURCHASE;
    engine::NineSliceSprite* background_ = nullptr;
    TPPanel* panel_ = nullptr;
    JQEditBox* editBox_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* subtitle_ = nullptr;
    engine::CustomEventListener* checkListener_ = nullptr;  // retained while a check is pending
    ZKWaitor* spinner_ = nullptr;
};

}  // namespace tolvar
