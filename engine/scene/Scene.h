#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the runner shows; its content size is the window size.
class Scene : public Node {
  public:
    static Scene* create(const Size& windowSize) { return createInitialized<Scene>(windowSize); }
    using Node::init;
    bool init(const Size& windowSize) {
        setContentSize(windowSize);
        return true;
    }
};

}  // namespace engine
