#pragma once

#include <deque>

#include "engine/ui/Widget.h"

namespace engine {

// A vertical scrolling window onto an inner container. The finger drags the container; a quick
// release flings it on with deceleration; content pulled past an edge bounces back to its rest
// position. Touches that begin on widgets inside the container stay theirs until the finger moves
// further than kDragThreshold: then the child's touch is cancelled and the view scrolls.
//
// Geometry, in the view's own space (y up), with H the view's height:
//   T = y of the container's top edge, B = y of its bottom edge.
//   Rest: a bounce brings the content back to T = topRest (normally H) or B = bottomRest (normally 0).
//   Bounce limits: a drag or fling may pull the content until T = lowestTop (normally 0) and
//   B = highestBottom (normally H), never further.
// Every size change puts the rest positions and the bounce limits back to those defaults.
class ScrollView : public Widget {
  public:
    // Points the finger moves before a touch becomes a drag.
    static constexpr float kDragThreshold = 8;
    // Points per second lost every second by a fling.
    static constexpr float kDefaultFlingDeceleration = 4000;
    // How much harder a fling slows down while the content is past an edge.
    static constexpr float kPastEdgeDecelerationFactor = 8;
    // Release speeds below this do not fling.
    static constexpr float kMinFlingSpeed = 100;
    // Seconds a bounce takes at the default starting speed.
    static constexpr float kBounceDuration = 0.3f;
    // The last stretch of a drag that sets the speed of the fling.
    static constexpr float kVelocityWindow = 0.1f;

    static ScrollView* create() { return createInitialized<ScrollView>(); }
    bool init() override;

    Node* getInnerContainer() const { return container_; }
    // At least the view's size; the container's top edge stays where it is.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return container_->getContentSize(); }
    // The container's bottom-left corner in the view, set at once.
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const { return container_->getPosition(); }

    // Jumps and scrolls stop any drag momentum, fling or bounce.
    void jumpToTop();
    void jumpToBottom();
    // Moves the content over `seconds` so that T = topRest (or B = bottomRest); `attenuated` eases
    // the motion out. Ends exactly there.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToContainerY(float y, float seconds, bool attenuated);
    void stopScrolling();

    bool isDragging() const { return dragging_; }
    bool isFlinging() const { return flinging_; }
    bool isBouncing() const { return bouncing_; }
    bool isAutoScrolling() const { return autoScrolling_; }

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool clipsChildren() const override { return clipping_; }
    // Off also drops the touch in progress; children inside keep their own touches.
    void setTouchEnabled(bool enabled) override;

    float getContentTop() const;
    float getContentBottom() const;
    float getTopRest() const { return topRest_; }
    void setTopRest(float y) { topRest_ = y; }
    float getBottomRest() const { return bottomRest_; }
    void setBottomRest(float y) { bottomRest_ = y; }
    void resetRestPositions();
    float getLowestTop() const { return lowestTop_; }
    void setLowestTop(float y) { lowestTop_ = y; }
    float getHighestBottom() const { return highestBottom_; }
    void setHighestBottom(float y) { highestBottom_ = y; }
    void resetBounceLimits();
    // T below topRest or B above bottomRest.
    bool isPastAnEdge() const;

    // Points per second, positive moving the content up; 0 when not flinging.
    float getFlingVelocity() const { return flinging_ ? flingVelocity_ : 0; }
    // The deceleration of the fling under way; each fling starts with the default one.
    float getFlingDeceleration() const { return flingDeceleration_; }
    void setFlingDeceleration(float deceleration) { flingDeceleration_ = deceleration; }
    void setDefaultFlingDeceleration(float deceleration) { defaultFlingDeceleration_ = deceleration; }

    // Moves the container up by dy (down when negative), no further than the bounce limits (the
    // rest positions with bounce off). Returns how far it moved.
    float moveInnerContainer(float dy);

    void interceptTouchEvent(TouchPhase type, Widget* sender, Touch* touch) override;
    void update(float dt) override;

  protected:
    void onSizeChanged() override;
    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;

    // Every move of a dragging finger, by dy in the view's space. The default halves moves that
    // take the content further past an edge, then calls moveInnerContainer.
    virtual void onDragStep(float dy);
    // The dragging finger lifted. The default bounces when past an edge, else flings when fast
    // enough (see getReleaseVelocity).
    virtual void onRelease();
    // A bounce is about to start: after a release, or at the end of a fling (`afterFling`). The
    // rest positions may still be changed here; the bounce heads for them.
    virtual void onBounceStart(bool afterFling);
    // The speed a bounce over `distance` points starts with; it slows evenly to 0 at the rest
    // position. The default takes kBounceDuration.
    virtual float bounceStartSpeed(float distance) const;
    // Every step of a bounce (positive moves the content up). The default moves the container.
    virtual void onBounceStep(float dy);
    // Every step of a fling. The default moves the container.
    virtual void onFlingStep(float dy);
    // After every change of the container's position, whatever moved it.
    virtual void onInnerContainerMoved() {}

    // The speed of the finger over its last kVelocityWindow seconds, in points per second.
    float getReleaseVelocity() const;
    // Starts a bounce when past an edge (and bounce is on); false when there is nothing to do.
    bool startBounce(bool afterFling);
    void startFling(float velocity);

  private:
    struct Sample {
        double time;
        float dy;
    };
    void beginTracking(Touch* touch, Widget* source);
    void moveTracking(Touch* touch, Widget* source);
    void endTracking(Touch* touch, Widget* source);
    void dropTracking();
    void placeContainer(float y);
    void stepFling(float dt);
    void stepBounce(float dt);
    void stepAutoScroll(float dt);
    float toViewDy(const Touch& touch) const;

    Node* container_ = nullptr;
    bool clipping_ = true;
    bool bounceEnabled_ = true;
    float topRest_ = 0;
    float bottomRest_ = 0;
    float lowestTop_ = 0;
    float highestBottom_ = 0;

    int trackedTouch_ = -1;
    double trackingSince_ = 0;
    Widget* trackedSource_ = nullptr;  // the child whose touch is watched; null for the view's own
    bool dragging_ = false;
    std::deque<Sample> samples_;
    double clock_ = 0;
    float lastDt_ = 1.0f / 60;

    bool flinging_ = false;
    float flingVelocity_ = 0;
    float flingDeceleration_ = kDefaultFlingDeceleration;
    float defaultFlingDeceleration_ = kDefaultFlingDeceleration;

    bool bouncing_ = false;
    float bounceTargetY_ = 0;  // container y at the end of the bounce
    float bounceSpeed_ = 0;
    float bounceDeceleration_ = 0;

    bool autoScrolling_ = false;
    float autoStartY_ = 0;
    float autoTargetY_ = 0;
    float autoDuration_ = 0;
    double autoElapsed_ = 0;
    bool autoAttenuated_ = false;
};

}  // namespace engine
