#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Action;
class Canvas;
struct DrawState;

// A node of the scene graph. Positions are in the parent's space with y pointing up;
// the anchor point is a fraction of the content size.
class Node : public Object {
  public:
    static constexpr int kNoTag = -1;

    static Node* create() { return createInitialized<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // Geometry
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size) { contentSize_ = size; }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Scale when both axes agree; the x scale otherwise.
    float getScale() const { return scaleX_; }

    // Appearance
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Rgb color) { color_ = color; }
    Rgb getColor() const { return color_; }
    // When on, the children's displayed opacity / colour is multiplied by this node's.
    void setOpacityReachesChildren(bool on) { opacityReachesChildren_ = on; }
    bool opacityReachesChildren() const { return opacityReachesChildren_; }
    void setColorReachesChildren(bool on) { colorReachesChildren_ = on; }
    bool colorReachesChildren() const { return colorReachesChildren_; }
    std::uint8_t displayedOpacity() const;
    Rgb displayedColor() const;

    // Identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Tree. Children are kept ordered by local z, then by the order they were added.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }

    // Transforms
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Transform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Life cycle: a node is running while it is in the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    // Stops the node's actions, schedules and listeners, and those of its children.
    virtual void cleanup();

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling: update(dt) every frame, and named one-shot timers.
    void startUpdates();
    void stopUpdates();
    virtual void update(float) {}
    void after(std::function<void(float)> callback, float delay, const std::string& key);
    void cancelTimer(const std::string& key);
    void cancelTimers();

    // Drawing of the node's own content; children are drawn by the renderer's traversal.
    virtual void draw(Canvas&, const DrawState&) {}
    // A node that clips its children to its content rectangle (scroll views).
    virtual bool clipsChildren() const { return false; }
    // True when draw() stays inside the content rectangle, so the renderer may skip the node
    // while that rectangle is out of view.
    virtual bool drawsWithinContent() const { return false; }

  private:
    void insertChild(Node* child, int localZ);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildrenIfNeeded() const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Rgb color_;
    bool opacityReachesChildren_ = false;
    bool colorReachesChildren_ = false;
    int tag_ = kNoTag;
    std::string name_;
    int localZ_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    bool running_ = false;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
};

}  // namespace engine
