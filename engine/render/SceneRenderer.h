#pragma once

namespace engine {

class Canvas;
class Node;

// Draws `root` and its visible descendants: children with negative z under their parent's own
// content, the others over it, in child order; nodes that clip draw themselves and their subtree
// only inside their content rectangle. Nodes whose content lies outside the clip are not drawn.
void drawScene(Node& root, Canvas& canvas);

}  // namespace engine
