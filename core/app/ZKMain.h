#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app/ZKID.h"
#include "engine/base/Retained.h"
#include "engine/base/Value.h"
#include "engine/scene/Scene.h"

namespace tolvar {

class ZKLayer;
class TopBar;
class BotBar;
class ZKMsgBox;
class ZKDlgBox;
class ZKListDlgBox;
class TPPopup;

// Message box kinds; the enumerators are defined with ZKMsgBox (same underlying type).
enum ZKMSG : int;

// The app's one scene: the current screen, the stack of covered screens, the two bars and one slot
// per popup kind. Screens navigate only through it; every change slides for kSlideSeconds and
// navigation is dropped until the slide has ended.
class ZKMain : public engine::Scene {
  public:
    static constexpr float kSlideSeconds = 0.2f;
    // z-orders of the scene's children
    static constexpr int kZScreen = 0;
    static constexpr int kZCoveringScreen = 7;
    static constexpr int kZBars = 1;
    static constexpr int kZMsgBox = 3;
    static constexpr int kZToast = 3;
    static constexpr int kZTPPopup = 3;
    static constexpr int kZDlgBox = 4;
    static constexpr int kZListDlgBox = 5;

    // Makes the screen of an identifier; __createZKLayer unless replaced (tests bring their own screens).
    using LayerFactory = std::function<ZKLayer*(ZKID, const engine::Value&)>;

    // Allocates the navigator; initZKMain builds it.
    static ZKMain* create();
    bool initZKMain();

    void pushLayer(ZKID id, const engine::Value& arg, bool back);
    void popLayer(const engine::Value& arg, bool back);
    void replaceLayer(ZKID id, const engine::Value& arg, bool back);
    void showLayer(ZKID id, const engine::Value& arg, bool back);
    // ZKID_NONE while no screen is shown.
    ZKID getCurLayerID();
    ZKLayer* getCurLayer() const { return curLayer_; }
    // True when `screen` is the one on display or one the stack covers: it has not left the app.
    bool holds(const ZKLayer* screen) const;
    // The covered screens, bottom first.
    const std::vector<engine::Retained<ZKLayer>>& getLayerStack() const { return stack_; }
    bool isTransitioning() const { return transitioning_; }
    // True while the check screen is being pushed over the current screen.
    bool isLockArriving() const { return lockArriving_; }
    // Runs `handle`, the answer of a screen that is not on display at rest; the screen changes it asks
    // for wait with that screen until it is on display again.
    void answerWhileCovered(ZKLayer* screen, const std::function<void()>& handle);
    void setLayerFactory(LayerFactory factory) { layerFactory_ = std::move(factory); }

    // Counts the SMS code countdown down.
    void update(float dt) override;
    // Asks for the gesture check screen over the current one; scheduled once on return to the
    // foreground. A slide under way keeps the request until it has ended.
    void updateMimaScreen(float dt);
    // Runs updateMimaScreen once, `delay` seconds from now.
    void scheduleMimaScreen(float delay);

    // Bars
    TopBar* getTopBar() const { return topBar_; }
    BotBar* getBotBar() const { return botBar_; }
    bool isBotBarEnable();
    void topTouched(ZKEVENT ev);
    void botTouched(ZKEVENT ev);
    void backButtonPressed();

    // Popup slots; a show adds the popup to this scene and (except toasts) remembers it.
    ZKMsgBox* showMsgBox(ZKMSG kind, const std::string& title, const std::string& text,
                         const std::string& okText, const std::string& cancelText, const std::string& icon);
    void removeMsgBox();
    void showToast(const std::string& text);
    ZKDlgBox* showDlgBox(const std::vector<std::string>& options, const int& selected);
    void removeDlgBox();
    ZKListDlgBox* showListDlgBox(const std::vector<engine::IntValueMap>& rows, const int& selected);
    void removeListDlgBox();
    TPPopup* showTPPopup(int kind, const std::string& p, const std::string& a);
    void removeTPPopup();
    ZKMsgBox* getMsgBox() const { return msgBox_; }
    ZKDlgBox* getDlgBox() const { return dlgBox_; }
    ZKListDlgBox* getListDlgBox() const { return listDlgBox_; }
    TPPopup* getTPPopup() const { return tpPopup_; }

  private:
    // While the screen on display has a money request out, the back key and the bars wait for its
    // answer: a screen left then would never show what became of the money.
    bool waitsForMoneyAnswer() const;
    // Removes the popup held by a slot (with cleanup) and empties the slot.
    void clearPopupSlot(engine::Node*& node);

    // The screen change: slides `oldLayer` out and `newLayer` in, runs their hooks, configures the bars.
    void updateLayer(ZKLayer* oldLayer, ZKLayer* newLayer, const engine::Value& arg, bool back);
    // The per-screen bar table, for `newLayer` arriving from the screen `leftID`.
    void updateBars(ZKLayer* newLayer, ZKID leftID, bool back);
    // The screen `id` or null; a null is logged, and the caller then leaves the current screen in place.
    ZKLayer* makeLayer(ZKID id, const engine::Value& arg);
    // The end of a slide: the arrived screen's hooks, then a check screen asked for meanwhile.
    void slideEnded(ZKLayer* arrived);
    // Pushes the check screen asked for, unless a slide runs or the check screen is already on display.
    void showAskedLock();
    // Hands `change` to the covered screen whose answer is being handled, if any; true when it did.
    bool heldForCoveredScreen(std::function<void()> change);

    ZKMsgBox* msgBox_ = nullptr;
    ZKDlgBox* dlgBox_ = nullptr;
    ZKListDlgBox* listDlgBox_ = nullptr;
    TPPopup* tpPopup_ = nullptr;
    // The same popups as nodes of this scene, so a slot can be cleared without knowing the popup's class.
    engine::Node* dlgBoxNode_ = nullptr;
    engine::Node* listDlgBoxNode_ = nullptr;
    engine::Node* tpPopupNode_ = nullptr;
    TopBar* topBar_ = nullptr;
    BotBar* botBar_ = nullptr;
    ZKLayer* curLayer_ = nullptr;
    std::vector<engine::Retained<ZKLayer>> stack_;
    bool transitioning_ = false;
    // A return to the foreground asked for the check screen and it has not come yet.
    bool lockAsked_ = false;
    bool lockArriving_ = false;
    // The covered screen whose answer runs now; its screen changes wait until it is on display.
    ZKLayer* answering_ = nullptr;
    LayerFactory layerFactory_ = __createZKLayer;
};

}  // namespace tolvar
