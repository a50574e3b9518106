#pragma once

#include "engine/scene/Layer.h"

namespace tolvar {

// The modal "正在加载" spinner of a screen's main request. It swallows every touch that reaches the
// screen, also while it is still invisible.
class ZKWaitor : public engine::Layer {
  public:
    static ZKWaitor* create();
    bool initWaitor();
};

}  // namespace tolvar
