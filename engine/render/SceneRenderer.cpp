/*
 * Walks a node tree and draws it back to front, handing transform, opacity and colour down from
 * parent to child. drawScene builds the root's state from its place in the whole tree; visit then
 * draws the children behind, the node and the children in front, with childState working out the
 * state for each child. Each clip that visit pushes is popped again before it returns.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Rounds down: 128 by 128 gives 64, and 255 leaves the other value unchanged.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a * b / 255);
}

DrawState childState(const Node& node, const Node* parent, const DrawState& parentState) {
    DrawState state;
    state.toWorld = parentState.toWorld * node.nodeToParentTransform();
    state.opacity = node.getOpacity();
    state.color = node.getColor();
    // Opacity and colour are inherited separately. A child at 200 under a parent at 128 gets 100
    // if the parent's opacity reaches it, else it keeps 200.
    if (parent != nullptr && parent->opacityReachesChildren())
        state.opacity = multiply(state.opacity, parentState.opacity);
    if (parent != nullptr && parent->colorReachesChildren()) {
        const Rgb p = parentState.color;
        state.color = {multiply(state.color.r, p.r), multiply(state.color.g, p.g),
                       multiply(state.color.b, p.b)};
    }
    return state;
}

// Content wholly outside the clip (scrolled away, off screen) needs no drawing; its children may
// still reach into view.
bool isInView(const Node& node, const DrawState& state, const Canvas& canvas) {
    // A node that may draw beyond its content rectangle cannot be judged by it, so it counts as in
    // view.
    if (!node.drawsWithinContent()) return true;
    const Size& size = node.getContentSize();
    return state.toWorld.applyToRect({0, 0, size.width, size.height}).intersects(canvas.currentClip());
}

void visit(Node& node, const DrawState& state, Canvas& canvas) {
    const bool clips = node.clipsChildren();
    if (clips) {
        const Size& bounds = node.getContentSize();
        canvas.pushClip(state.toWorld.applyToRect({0, 0, bounds.width, bounds.height}));
        const Rect clip = canvas.currentClip();
        // Nothing in the subtree could show. The pop balances the push above, as the one at the
        // end is not reached.
        if (clip.size.width <= 0 || clip.size.height <= 0) {
            canvas.popClip();
            return;
        }
    }
    const std::vector<Node*>& children = node.getChildren();
    std::size_t i = 0;
    // Relies on children being sorted by z: the loop stops at the first z of zero or more, and the
    // second loop carries on from the same index.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        if (children[i]->isVisible()) visit(*children[i], childState(*children[i], &node, state), canvas);
    }
    if (isInView(node, state, canvas)) node.draw(canvas, state);
    for (; i < children.size(); ++i) {
        if (children[i]->isVisible()) visit(*children[i], childState(*children[i], &node, state), canvas);
    }
    if (clips) canvas.popClip();
}
}  // namespace

void drawScene(Node& root, Canvas& canvas) {
    if (!root.isVisibleInTree()) return;
    DrawState state;
    // World values, not local ones, so a subtree drawn alone still has its ancestors' placement
    // and fading.
    state.toWorld = root.nodeToWorldTransform();
    state.opacity = root.displayedOpacity();
    state.color = root.displayedColor();
    visit(root, state, canvas);
}

}  // namespace engine
