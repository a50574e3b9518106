#pragma once

#include "core/app/ZKLayer.h"
#include "core/screens/product/DaySelBar.h"
#include "core/screens/product/PiaoProgress.h"
#include "core/screens/product/PiaoValuePanel.h"
#include "core/screens/product/TipBar.h"
#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/base/Retained.h"
#include "engine/event/Listeners.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;

// The profit calculator: a term from the day bar and an amount typed in whole yuan give the rate of
// the amount's tier, the amount and its expected profit; the tier bar shows where the amount lies,
// and while the keyboard is open a tip bar takes its place and shakes at an amount out of range. The
// buy button leads to the purchase of the chosen term.
class ZKCalc : public ZKLayer, public JQEditBoxDelegate {
  public:
    static ZKCalc* createZK(const engine::Value& arg) { return createScreen<ZKCalc>(arg); }
    ZKID getZKID() override { return ZKID_CALC; }
    // `arg`: the index of the product first shown (int).
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void layerUnloadStarted() override;
    void onExit() override;
    void update(float dt) override;

    void keyboardWillShow(JQEditBox* box, float duration, float y) override;
    void keyboardWillHide(JQEditBox* box, float duration, float y) override;
    void editBoxEditingDidEnd(JQEditBox* box) override;
    void editBoxDidNotResign(JQEditBox* box) override;
    void moveLayerTo(float dy) override;

    void daySelected(int index);
    // The calculation for the chosen product and the typed amount.
    void updateContents();
    // Shakes the tip bar when the typed amount is refused; only while the keyboard is open.
    void vibrate();
    void calcTouched();
    void buyTouched();

    bool isKeyboardOpen() const { return keyboardOpen_; }
    DaySelBar* getDayBar() const { return dayBar_; }
    PiaoValuePanel* getValuePanel() const { return valuePanel_; }
    PiaoProgress* getProgress() const { return progress_; }
    TipBar* getTipBar() const { return tipBar_; }
    engine::NineSliceSprite* getInputBar() const { return inputBar_; }
    JQEditBox* getAmountField() const { return amountField_; }
    engine::Button* getBuyButton() const { return buyButton_; }

  private:
    bool buildInputBar();
    void registerTouches();
    // The record at the day bar's index; null when there is none.
    const engine::Value* currentRecord() const;

    bool keyboardOpen_ = false;
    DaySelBar* dayBar_ = nullptr;
    PiaoValuePanel* valuePanel_ = nullptr;
    PiaoProgress* progress_ = nullptr;
    TipBar* tipBar_ = nullptr;
    engine::NineSliceSprite* inputBar_ = nullptr;
    JQEditBox* amountField_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Retained<engine::TouchListener> touchListener_;
};

}  // namespace tolvar
