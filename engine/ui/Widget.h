#pragma once

#include <functional>

#include "engine/base/Retained.h"
#include "engine/event/Event.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Node.h"

namespace engine {

// A node that takes touches inside its content rectangle through a swallowing listener of its own.
// A touch it holds is shown by the highlighted state; a touch that leaves it is released as
// Cancelled instead of Ended. Every phase of a held touch is also offered to the nearest ancestor
// widget (interceptTouchEvent), which may take the touch over with cancelTouch().
class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Widget*, TouchPhase)>;

    static Widget* create() { return createInitialized<Widget>(); }
    bool init() override;
    ~Widget() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Whether the ancestors see this widget's touches.
    void setPassTouchesUp(bool propagate) { passTouchesUp_ = propagate; }
    bool passesTouchesUp() const { return passTouchesUp_; }

    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The look only: false shows the disabled look, true the normal or pressed one.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    void onTouch(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // A world point inside the content rectangle.
    virtual bool hitTest(Vec2 worldPoint) const;
    // A world point inside the rectangle of every clipping ancestor (a scroll view's window).
    bool isInsideClippingAncestors(Vec2 worldPoint) const;

    // Ends the touch this widget holds as Cancelled; its later moves and its end are no longer
    // handled here but still reach the ancestors, so the one that cancelled can go on with it.
    void cancelTouch();
    bool isTouchHeld() const { return heldTouchId_ >= 0; }
    bool isTouchCancelled() const { return touchCancelled_; }
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // Called with every phase of a touch held by `sender`, a descendant (or this widget itself when
    // it is the one asked by a descendant further down). The default hands it further up.
    virtual void interceptTouchEvent(TouchPhase type, Widget* sender, Touch* touch);

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    void setVisible(bool visible) override;

  protected:
    // The handlers of this widget's own listener; overriders call these to keep the base behaviour.
    virtual bool onTouchBegan(Touch* touch, TouchEvent* event);
    virtual void onTouchMoved(Touch* touch, TouchEvent* event);
    virtual void onTouchEnded(Touch* touch, TouchEvent* event);
    virtual void onTouchCancelled(Touch* touch, TouchEvent* event);

    // The look of each state.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // After every change of the content size.
    virtual void onSizeChanged() {}

    // Runs the hook of the current state (disabled, pressed or normal).
    void updateLook();
    void sendTouchEvent(TouchPhase type);
    // The nearest widget above this one, through plain nodes; null at the top.
    Widget* ancestorWidget() const;
    void propagateToAncestor(TouchPhase type, Touch* touch);

  private:
    void registerListener();

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool passTouchesUp_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    int heldTouchId_ = -1;
    bool touchCancelled_ = false;
    Vec2 touchBegan_;
    Vec2 touchMoved_;
    Vec2 touchEnded_;
    TouchCallback touchCallback_;
    Retained<TouchListener> listener_;
};

}  // namespace engine
