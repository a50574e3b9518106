#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

// Base of all timed actions. The runner calls startWithTarget once, then step(dt) every frame
// until isDone(), then stop().
class Action : public Object {
  public:
    static constexpr int kNoTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Node* target_ = nullptr;

  private:
    int tag_ = kNoTag;
};

// An action with a duration. Elapsed time is summed in double so that an action of duration d
// ends exactly on the frame whose accumulated time reaches d, whatever the frame lengths.
class IntervalAction : public Action {
  public:
    static constexpr double kTimeEpsilon = 1e-6;

    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override { advance(dt); }
    // Adds dt to the elapsed time and applies the reached fraction. Returns the part of dt that
    // lies past the end (0 while running), so that a repetition can carry it over.
    double advance(double dt);
    bool isDone() const override { return elapsed_ + kTimeEpsilon >= duration_; }
    // t in [0, 1]: the fraction of the duration reached.
    virtual void update(float t) = 0;

  protected:
    bool initWithDuration(float duration);

  private:
    float duration_ = 0;
    double elapsed_ = 0;
};

}  // namespace engine
