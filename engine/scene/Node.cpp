/*
 * Keeps the scene tree: children are reference-counted, sorted only when the list is read, and
 * told about entering, leaving and cleanup through their parent. Additions go through insertChild
 * and removals through detachChild, which keep the parent link, the reference and the running
 * state in step. Timers and actions live in shared objects that know a node by its address; they
 * are paused while the node is not running and dropped by cleanup.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionRunner.h"
#include "engine/event/EventDispatcher.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Node::~Node() {
    for (Node* child : children_) {
        // Another owner may keep the child alive after this node is gone, so its parent link must
        // not dangle.
        child->parent_ = nullptr;
        child->release();
    }
    // Entries keyed by this address must not outlive it.
    Scheduler::shared().cancelAll(this);
    EventDispatcher::shared().removeListenersForNode(this);
}

void Node::setPosition(Vec2 position) {
    position_ = position;
}

std::uint8_t Node::displayedOpacity() const {
    unsigned value = opacity_;
    // The walk ends at the first ancestor that does not pass its opacity on, even if one further
    // up does. Opacity 128 under a passing parent of 128 gives 128 * 128 / 255 = 64, rounded down.
    for (const Node* p = parent_; p != nullptr && p->opacityReachesChildren_; p = p->parent_) {
        value = value * p->opacity_ / 255;
    }
    return static_cast<std::uint8_t>(value);
}

Rgb Node::displayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // Same walk as displayedOpacity, once per channel and with its own flag, so colour and opacity
    // may be inherited from different depths.
    for (const Node* p = parent_; p != nullptr && p->colorReachesChildren_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZ) {
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (child == nullptr) return;
    child->tag_ = tag;
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (child == nullptr) return;
    child->name_ = name;
    insertChild(child, localZ);
}

void Node::insertChild(Node* child, int localZ) {
    // A child that already has a parent is ignored, so moving a node means removing it from the
    // old parent first.
    if (child == nullptr || child == this || child->parent_ != nullptr) return;
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Entering comes last, when the child is fully linked and an onEnter override can use its
    // parent. Under a node that is not running, the child waits for that node's onEnter.
    if (running_) child->onEnter();
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    // The child leaves and cleans up while it still has its parent. The release must be last, as
    // it may destroy the child.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Taking the last child each time means the erase shifts nothing.
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // getChildren sorts first, so among equal tags the child with the lowest local z wins, then
    // the earliest arrival.
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    // Changes only mark the list dirty, so adding many children in a row costs one sort at the
    // next read.
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// This is the live list, not a copy: adding or removing a child while looping over it invalidates
// the loop.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::setLocalZOrder(int z) {
    if (localZ_ == z) return;
    localZ_ = z;
    // A new arrival number puts the node after the siblings already at that z. Setting the same z
    // again keeps its place.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_ != nullptr) parent_->childrenDirty_ = true;
}

Transform Node::nodeToParentTransform() const {
    // Scale about the anchor point, then place the anchor at the position.
    const Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // The rightmost step applies first. With size 100 x 50, anchor (0.5, 0.5), scale 2 and
    // position (10, 10), the local origin goes to (-50, -25), then (-100, -50), then (-90, -40).
    return Transform::translation(position_.x, position_.y) * Transform::scaling(scaleX_, scaleY_) *
           Transform::translation(-anchorInPoints.x, -anchorInPoints.y);
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    // Each ancestor multiplies on the left, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = parent_; p != nullptr; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

void Node::onEnter() {
    // An override has to call this version, or running_ stays false, the children are not entered
    // and paused timers and actions are not resumed.
    running_ = true;
    for (Node* child : getChildren())
        child->onEnter();
    Scheduler::shared().resumeTarget(this);
    ActionRunner::shared().resumeTarget(this);
}

void Node::onExit() {
    // Pausing instead of cancelling lets a node removed with cleanup off be added again with its
    // timers and actions intact.
    Scheduler::shared().pauseTarget(this);
    ActionRunner::shared().pauseTarget(this);
    running_ = false;
    for (Node* child : getChildren())
        child->onExit();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

void Node::cleanup() {
    stopAllActions();
    cancelTimers();
    EventDispatcher::shared().removeListenersForNode(this);
    // The order of cleanup among siblings does not matter, so the list is used unsorted.
    for (Node* child : children_)
        child->cleanup();
}

Action* Node::runAction(Action* action) {
    // An action given to a node that is not running starts paused; onEnter resumes it.
    ActionRunner::shared().add(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    ActionRunner::shared().removeAllFromTarget(this);
}

void Node::stopAction(Action* action) {
    ActionRunner::shared().remove(action);
}

void Node::stopActionByTag(int tag) {
    ActionRunner::shared().removeByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionRunner::shared().getByTag(tag, const_cast<Node*>(this));
}

std::size_t Node::getNumberOfRunningActions() const {
    return ActionRunner::shared().countForTarget(const_cast<Node*>(this));
}

void Node::startUpdates() {
    // Holds the updates back until onEnter resumes this target; after() does the same for its
    // timers.
    if (!running_) Scheduler::shared().pauseTarget(this);
    Scheduler::shared().startUpdates(this, [this](float dt) { update(dt); });
}

void Node::stopUpdates() {
    Scheduler::shared().stopUpdates(this);
}

void Node::after(std::function<void(float)> callback, float delay, const std::string& key) {
    if (!running_) Scheduler::shared().pauseTarget(this);
    Scheduler::shared().after(this, key, delay, std::move(callback));
}

void Node::cancelTimer(const std::string& key) {
    Scheduler::shared().cancelTimer(this, key);
}

void Node::cancelTimers() {
    Scheduler::shared().cancelAll(this);
}

}  // namespace engine
