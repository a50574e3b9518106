#pragma once

#include "engine/ui/Layout.h"

namespace tolvar {

// The settings panel: drags vertically when its content is taller than the space between the bars,
// and stops with its top row 50 S below the top bar or its bottom element 50 S above the bottom bar.
// A drag may start on a row; once it has moved more than five points the row's tap is cancelled.
class MoreLayout : public engine::Layout {
  public:
    static constexpr float kChildDragPoints = 5;

    static MoreLayout* create() { return engine::createInitialized<MoreLayout>(); }
    bool init() override;

    // The nodes whose edges bound the content: the top row's top edge and the bottom element's
    // bottom edge.
    void setTopNode(engine::Node* node) { top_ = node; }
    void setBottomNode(engine::Node* node) { bottom_ = node; }
    engine::Node* getTopNode() const { return top_; }
    engine::Node* getBottomNode() const { return bottom_; }

    // Moves the panel by the vertical part of `delta` (world points) within the limits.
    void dragBy(engine::Vec2 delta);

  protected:
    void onChildDragged(engine::Widget* child, engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) override;

  private:
    engine::Node* top_ = nullptr;
    engine::Node* bottom_ = nullptr;
};

}  // namespace tolvar
