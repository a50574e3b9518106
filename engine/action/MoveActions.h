#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by a distance. Movements of other actions made meanwhile are kept, so two
// moves on one node add up.
class MoveBy : public IntervalAction {
  public:
    static MoveBy* create(float duration, Vec2 delta) { return createInitialized<MoveBy>(duration, delta); }
    bool init(float duration, Vec2 delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    void setDelta(Vec2 delta) { delta_ = delta; }

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 lastWritten_;
    // What others moved the target by since this action started.
    Vec2 foreignOffset_;
};

// Moves the target to a position, from wherever it is when the action starts.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, Vec2 position) {
        return createInitialized<MoveTo>(duration, position);
    }
    bool init(float duration, Vec2 position);

    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

}  // namespace engine
