#pragma once

#include <vector>

#include "engine/base/Retained.h"

namespace engine {

class Action;
class Node;

// Runs the actions of all nodes, one step per frame. Actions and their targets are retained
// while they run; a paused target's actions keep their place but do not advance.
class ActionRunner {
  public:
    static ActionRunner& shared();

    void add(Action* action, Node* target, bool paused);
    void remove(Action* action);
    void removeAllFromTarget(Node* target);
    void removeByTag(int tag, Node* target);
    Action* getByTag(int tag, Node* target) const;
    std::size_t countForTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    void reset();

  private:
    struct Entry {
        Retained<Action> action;
        Retained<Node> target;
        bool paused = false;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    bool updating_ = false;
    void compact();
};

}  // namespace engine
