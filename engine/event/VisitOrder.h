#pragma once

#include <cstddef>
#include <unordered_map>

namespace engine {

class Node;

// Ranks the given nodes by the order they are drawn in: a node's children with negative z before
// it, the others after it, each group by z then by age. A higher rank is drawn later, on top.
// Only the nodes present as keys are ranked; the trees searched are those of their roots.
void rankByVisitOrder(std::unordered_map<const Node*, std::size_t>& ranks);

}  // namespace engine
