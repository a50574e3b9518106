#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace testing_support {

// Visits `root` and its descendants in the order they are drawn (the last one visited is on top).
void forEachInDrawOrder(engine::Node& root, const std::function<void(engine::Node&)>& visit);

// The node's content rectangle in world (scene) coordinates.
engine::Rect worldRect(const engine::Node& node);

// Why a person could not see the label: "" when it is visible, else a short reason ("hidden",
// "transparent", "outside the window", "clipped by ..."). A label counts as visible when it is in
// the running tree, shown, not fully transparent, and its centre lies inside the window and inside
// every clipping ancestor.
std::string whyNotVisible(const engine::Label& label, const engine::Size& window);

// Labels of the tree showing exactly `text`, in draw order, visible or not.
std::vector<engine::Label*> labelsShowing(engine::Node& root, const std::string& text);
// Every visible label, in draw order.
std::vector<engine::Label*> visibleLabels(engine::Node& root, const engine::Size& window);

// A short description to name a node in failure messages: its class, name or tag, the first text in
// its subtree, and where it is on screen.
std::string describeNode(const engine::Node& node);

// True when `ancestor` is `node` or one of its parents.
bool isSelfOrAncestor(const engine::Node* ancestor, const engine::Node* node);

}  // namespace testing_support
