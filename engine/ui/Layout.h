#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

// A container widget: a panel with an optional background colour and clipping, that sees every
// touch of the widgets inside it (interceptTouchEvent) and can take a touch over from a child
// once the finger has dragged it further than the child-drag distance.
class Layout : public Widget {
  public:
    static Layout* create() { return createInitialized<Layout>(); }
    bool init() override;

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    // Filled behind the children; fully transparent (the default) draws nothing.
    void setBackgroundColor(Rgba color) { background_ = color; }
    Rgba getBackgroundColor() const { return background_; }

    // Points a child's touch may move from where it began before the layout cancels it and
    // onChildDragged takes over; 0 (the default) never cancels.
    void setChildDragCancelDistance(float points) { childDragCancelDistance_ = points; }
    float getChildDragCancelDistance() const { return childDragCancelDistance_; }

    void interceptTouchEvent(TouchPhase type, Widget* sender, Touch* touch) override;
    void draw(Canvas& canvas, const DrawState& state) override;

  protected:
    // Each move of a child's touch after the layout cancelled it, and of the move that did.
    virtual void onChildDragged(Widget* /*child*/, Touch* /*touch*/) {}

  private:
    bool clipping_ = false;
    Rgba background_{0, 0, 0, 0};
    float childDragCancelDistance_ = 0;
    Widget* draggedChild_ = nullptr;  // the child whose touch this layout took over
};

}  // namespace engine
