#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger on the screen, in scene coordinates (y up, origin bottom-left).
class Touch {
  public:
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), current_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return current_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // How far the finger went since the previous event of this touch.
    Vec2 getDelta() const { return current_ - previous_; }

    void moveTo(Vec2 location) {
        previous_ = current_;
        current_ = location;
    }

  private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 current_;
};

}  // namespace engine
