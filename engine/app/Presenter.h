#pragma once

namespace engine {

class Scene;

// Whatever turns the running scene into pixels: a window, or an off-screen surface.
class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual void present(Scene& scene) = 0;
};

}  // namespace engine
