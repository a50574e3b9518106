/*
 * Ranks nodes by climbing from each one to its root, noting the path, and then walking each tree
 * once along the noted paths. The counter runs on from one root to the next, so ranks stay
 * distinct across trees.
 */
#include "engine/event/VisitOrder.h"

#include <unordered_set>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
namespace {

struct Ranker {
    std::unordered_map<const Node*, std::size_t>& ranks;
    // The listeners' nodes and their ancestors: subtrees outside it hold no listener, and leaving
    // them out keeps the listeners' order while long lists of rows cost nothing.
    const std::unordered_set<const Node*>& onPaths;
    std::size_t next = 1;

    void visit(const Node* node) {
        const std::vector<Node*>& children = node->getChildren();
        std::size_t i = 0;
        // Relies on the children being sorted by z: with -2, -1, 0, 3 the first two are visited
        // before the node and the rest after it.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            if (onPaths.contains(children[i])) visit(children[i]);
        if (auto it = ranks.find(node); it != ranks.end()) it->second = next;
        ++next;
        for (; i < children.size(); ++i)
            if (onPaths.contains(children[i])) visit(children[i]);
    }
};

}  // namespace

void rankByVisitOrder(std::unordered_map<const Node*, std::size_t>& ranks) {
    std::vector<const Node*> roots;
    std::unordered_set<const Node*> onPaths;
    for (const auto& [node, rank] : ranks) {
        const Node* root = node;
        onPaths.insert(root);
        while (root->getParent() != nullptr) {
            root = root->getParent();
            // A node noted earlier has its ancestors noted too, so marking can stop; the next loop
            // still climbs on to find the root.
            if (!onPaths.insert(root).second) break;
        }
        while (root->getParent() != nullptr)
            root = root->getParent();
        bool known = false;
        for (const Node* r : roots)
            known = known || r == root;
        if (!known) roots.push_back(root);
    }
    Ranker ranker{ranks, onPaths};
    for (const Node* root : roots)
        ranker.visit(root);
}

}  // namespace engine
