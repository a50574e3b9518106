/*
 * Answers questions about a scene tree: which labels show a text, which of them a person could
 * see, and how to name a node in a message. Both label searches use the same draw-order walk, so
 * the last label they return is drawn on top of the earlier ones. The visibility check yields a
 * reason instead of a flag, and an empty reason is what admits a label to the visible list.
 */
#include "host/driver/SceneSearch.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace testing_support {
namespace {

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// Searches depth first, the node itself before its children, and takes the first label with text;
// hidden labels count too.
const engine::Label* firstLabel(const engine::Node& node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->getString().empty())
        return label;
    for (const engine::Node* child : node.getChildren()) {
        if (const engine::Label* found = firstLabel(*child)) return found;
    }
    return nullptr;
}

std::string formatRect(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f) %.0fx%.0f", r.minX(), r.minY(), r.size.width,
                  r.size.height);
    return text;
}

}  // namespace

void forEachInDrawOrder(engine::Node& root, const std::function<void(engine::Node&)>& visit) {
    const std::vector<engine::Node*>& children = root.getChildren();
    std::size_t i = 0;
    // Children with a negative z order are visited before their parent, which draws over them. The
    // loop stops at the first child that is not negative, so it relies on the list being ordered
    // with the negative ones in front.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        forEachInDrawOrder(*children[i], visit);
    visit(root);
    for (; i < children.size(); ++i)
        forEachInDrawOrder(*children[i], visit);
}

engine::Rect worldRect(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return node.nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

std::string whyNotVisible(const engine::Label& label, const engine::Size& window) {
    if (!label.isRunning()) return "not in the running scene";
    if (!label.isVisibleInTree()) return "hidden";
    if (label.displayedOpacity() == 0) return "transparent";
    const engine::Rect rect = worldRect(label);
    const engine::Vec2 centre{rect.midX(), rect.midY()};
    // Only the centre counts: in a window 800 wide, a label 100 wide starting at x = -40 has its
    // centre at x = 10 and is not rejected for being partly cut off.
    if (!engine::Rect(0, 0, window.width, window.height).contains(centre))
        return "outside the window, at " + formatRect(rect);
    for (const engine::Node* up = label.getParent(); up != nullptr; up = up->getParent()) {
        if (up->clipsChildren() && !worldRect(*up).contains(centre)) return "clipped by " + describeNode(*up);
    }
    return {};
}

std::vector<engine::Label*> labelsShowing(engine::Node& root, const std::string& text) {
    std::vector<engine::Label*> found;
    forEachInDrawOrder(root, [&](engine::Node& node) {
        auto* label = dynamic_cast<engine::Label*>(&node);
        if (label != nullptr && label->getString() == text) found.push_back(label);
    });
    return found;
}

std::vector<engine::Label*> visibleLabels(engine::Node& root, const engine::Size& window) {
    std::vector<engine::Label*> found;
    forEachInDrawOrder(root, [&](engine::Node& node) {
        auto* label = dynamic_cast<engine::Label*>(&node);
        if (label != nullptr && !label->getString().empty() && whyNotVisible(*label, window).empty())
            found.push_back(label);
    });
    return found;
}

std::string describeNode(const engine::Node& node) {
    std::string text = className(node);
    if (!node.getName().empty()) text += " '" + node.getName() + "'";
    if (node.getTag() != engine::Node::kNoTag) text += " tag " + std::to_string(node.getTag());
    if (const engine::Label* label = firstLabel(node)) text += " \"" + label->getString() + "\"";
    return text + " at " + formatRect(worldRect(node));
}

bool isSelfOrAncestor(const engine::Node* ancestor, const engine::Node* node) {
    // The walk starts at the node itself, so a node counts as its own ancestor; a null node gives
    // false.
    for (; node != nullptr; node = node->getParent()) {
        if (node == ancestor) return true;
    }
    return false;
}

}  // namespace testing_support
