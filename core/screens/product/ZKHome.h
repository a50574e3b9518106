#pragma once

#include <vector>

#include "core/app/ZKLayer.h"
#include "core/screens/product/DaySelBar.h"
#include "core/screens/product/HomePage.h"
#include "engine/base/Retained.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The home tab: one page per product of the service, side by side, changed by swiping or by the
// day bar; a vertical swipe or a tap moves the current page through its amount tiers, followed by
// the indicator line and cursor on the left. The calculator and buy buttons act on the current
// product. Shows the registration bonus after sign-up; two back presses end the app.
class ZKHome : public ZKLayer {
  public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr int kShareBonus = 200;

    // Touch modes
    static constexpr int kIdle = 0;
    static constexpr int kPressed = 1;
    static constexpr int kHorizontal = 2;
    static constexpr int kVertical = 3;

    // The first wait before a list that could not be read is asked for again; each failure doubles it.
    static constexpr float kFirstRetrySeconds = 5;
    static constexpr float kLastRetrySeconds = 60;

    static ZKHome* createZK(const engine::Value& arg) { return createScreen<ZKHome>(arg); }
    ~ZKHome() override;
    ZKID getZKID() override { return ZKID_HOME; }
    // `arg`: null, or {1: bonus yuan, 2: present when the share bonus is added}.
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void layerUnloadStarted() override;
    void layerBackPressed() override;
    void topLeftTouched() override;
    void topRightTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;
    void update(float dt) override;

    void buildPages();
    void updateButtons();
    void scrollPages(float dx);
    void scrollToPage(int index);

    // Read by tests, the tour and the benchmark.
    const std::vector<engine::Retained<HomePage>>& getPages() const { return pages_; }
    int getCurrentIndex() const { return current_; }
    int getTouchMode() const { return touchMode_; }
    bool isPageSliding() const { return pageSlide_.active; }
    DaySelBar* getDayBar() const { return dayBar_; }
    engine::Node* getIndicatorLine() const { return line_; }
    engine::Sprite* getCursor() const { return cursor_; }
    engine::Button* getCalcButton() const { return calcButton_; }
    engine::Button* getBuyButton() const { return buyButton_; }
    // Says the list could not be read; shown while no list has been.
    engine::Label* getOfflineLabel() const { return offline_; }
    int getBonusAmount() const { return bonus_; }
    // Band of the pages: bottom, top and centre; the height of the chosen tier.
    float bandBottom() const { return bandBottom_; }
    float bandTop() const { return bandTop_; }
    float bandCentre() const { return bandCentre_; }
    float selectionHeight() const { return selectionHeight_; }

  private:
    // A vertical or horizontal movement at a set speed over a set distance.
    struct Slide {
        bool active = false;
        int direction = 0;
        float remaining = 0;
        float speed = 0;
    };

    bool buildIndicator();
    bool buildButtons();
    void registerTouches();
    bool touchBegan(const engine::Touch* touch);
    void touchMoved(const engine::Touch* touch);
    void touchEnded(const engine::Touch* touch);
    void moveIndicatorWithPage(float delta);
    // Starts the line's and the cursor's slides towards their rests for a tier state.
    void slideLineTo(int state);
    void slideCursorTo(int state);
    static void startSlide(Slide& slide, float from, float to);
    // One frame of a slide; the distance to move now (the slide ends when it is all used).
    static float stepSlide(Slide& slide, float dt, bool& ends);
    void alignOtherPages();
    void dayChosen(int index);
    void calcTouched(engine::Widget* sender, engine::TouchPhase type);
    void buyTouched(engine::Widget* sender, engine::TouchPhase type);
    void showBonusMessage();
    // The product request, unless one is under way.
    void askForProducts();
    void askAgainIfUnread();
    // No list could be read: the screen says so and asks again after a wait, doubled each time.
    void listUnread();
    void retryUnreadList();
    void dropForegroundListener();
    HomePage* currentPage() const;

    std::vector<engine::Retained<HomePage>> pages_;
    int current_ = -1;
    int touchMode_ = kIdle;
    Slide pageSlide_;
    Slide lineSlide_;
    Slide cursorSlide_;
    int bonus_ = 0;
    int backCount_ = 0;

    DaySelBar* dayBar_ = nullptr;
    engine::Node* line_ = nullptr;
    engine::Sprite* cursor_ = nullptr;
    engine::Button* calcButton_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Retained<engine::TouchListener> touchListener_;
    engine::Retained<engine::CustomEventListener> foregroundListener_;
    engine::Label* offline_ = nullptr;
    // The last product request failed with no list cached.
    bool unread_ = false;
    float retryDelay_ = kFirstRetrySeconds;

    float bandBottom_ = 0;
    float bandTop_ = 0;
    float bandCentre_ = 0;
    float selectionHeight_ = 0;
};

}  // namespace tolvar
