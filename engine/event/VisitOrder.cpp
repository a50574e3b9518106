#include "engine/event/VisitOrder.h"

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
namespace {

struct Ranker {
    std::unordered_map<const Node*, std::size_t>& ranks;
    std::size_t next = 1;

    void visit(const Node* node) {
        const std::vector<Node*>& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visit(children[i]);
        if (auto it = ranks.find(node); it != ranks.end()) it->second = next;
        ++next;
        for (; i < children.size(); ++i)
            visit(children[i]);
    }
};

}  // namespace

void rankByVisitOrder(std::unordered_map<const Node*, std::size_t>& ranks) {
    std::vector<const Node*> roots;
    for (const auto& [node, rank] : ranks) {
        const Node* root = node;
        while (root->getParent() != nullptr)
            root = root->getParent();
        bool known = false;
        for (const Node* r : roots)
            known = known || r == root;
        if (!known) roots.push_back(root);
    }
    Ranker ranker{ranks};
    for (const Node* root : roots)
        ranker.visit(root);
}

}  // namespace engine
