#pragma once

#include <string>

#include "core/bridge/HostActivity.h"
#include "core/net/RequestSigning.h"
#include "engine/base/Geometry.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace tolvar {

class ZKTextBtn;

// The app's static helpers: calls into the host activity, small platform helpers, sharing, the
// payment hand-off, and the factories every label and image button is made by.
class ZKUtils {
  public:
    ZKUtils() = delete;

    // Host calls; each does nothing when no host is installed.
    static void callServiceNumber();
    static void callEmpPhone(const std::string& phone);
    static void sendUmengEvent(const std::string& id);
    static void showUmengFeedback();
    // "" when the host cannot tell.
    static std::string getCurAppVersion();
    static void doUpgradeApp(const std::string& url);
    // `order` holds the seventeen payment order keys.
    static void paymentWithSignOrder(const ParamMap& order);

    // Sent as the platform parameter of the registration request.
    static std::string getPlatformStr();
    // Keeps the first character and masks every further one with "*".
    static void encryptRealName(std::string& name);
    // The number with its fourth to seventh characters hidden: 138****8000.
    static std::string maskMobileNo(const std::string& mobileNo);
    static void hideAllEditBoxes();
    static void showAllEditBoxes();
    static void clearWebViewCache();

    // The share menu with the user's share code; the result is only logged.
    static void shareTolvar();
    static void shareResultHandler(int state, int platform, const ShareDict& userInfo,
                                   const ShareDict& error);

    // Factories of every text label and image button.
    static engine::Label* createLabel(const std::string& text, int size);
    // A zero `size` gives (SCREEN_W - 100 S, 150 S).
    static engine::Button* createRedBtnRound(const std::string& title, const engine::Size& size);
    static engine::Button* createOrangeBtnRound(const std::string& title, const engine::Size& size);
    static engine::Button* createRedBtnRect(const std::string& title, const engine::Size& size,
                                            float titleSize);
    // An invisible touch area.
    static engine::Button* createEmptyBtn(const engine::Size& size);

    // The sentence offering a voice code, on two lines from `y` down; returns its link, which the
    // caller wires to its SMS panel. Null when a label cannot be made.
    static ZKTextBtn* addSoundSMSInfo(engine::Node* node, float y);
    // The two lines with the service hotline, near the bottom of `node`.
    static void addServiceInfo(engine::Node* node);
};

}  // namespace tolvar
